#pragma once

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a stereo viewer's lenses need of the picture: the field of view each eye sees and the
// distance between the lens centres (which the two eye cameras take as their separation).
struct ViewerParameters
{
    float fieldOfViewDegrees { 90 };
    float lensDistanceMeters { 0.064f };
    bool operator==(const ViewerParameters&) const = default;
};

// The phone viewer, as a runtime facility: its parameters (stored in the data folder once
// scanned), and a scan that reads the code printed on a viewer from a code source (the camera's
// QR detector, or a file) until one is read. The viewer's own buttons arrive as input
// (ViewerButton); this holds what the buttons change.
//
// A viewer code is a line "SGVIEWER fov=<degrees> lens=<metres>" (in any order after the
// prefix); fields outside their ranges make the code unreadable, so that no viewer with a
// broken code can turn the picture into something that hurts to look at.
//
//   viewer.SetCodeSource([] { return ReadCodeFromSomewhere(); });
//   if (!viewer.HasStoredParameters()) viewer.StartScan();
//   ... each frame (Poll): the source is asked while scanning
//   if (viewer.HasNewParameters()) viewer.ReloadParameters();
class ViewerDevice : public Poller
{
public:
    // Texts of a code, read from wherever the scan looks; empty while none is seen.
    using CodeSource = std::function<std::optional<std::string>()>;

    static constexpr float kMinFieldOfView = 40;
    static constexpr float kMaxFieldOfView = 130;
    static constexpr float kMinLensDistance = 0.04f;
    static constexpr float kMaxLensDistance = 0.09f;

    // Stored parameters are read from `storedFile` (empty: nothing is stored between runs).
    explicit ViewerDevice(std::string storedFile = {});

    // Whether a scanned viewer's parameters are stored (from this run or an earlier one).
    bool HasStoredParameters() const { return m_stored; }
    // The parameters in use: the stored ones after a reload, else the defaults.
    const ViewerParameters& Parameters() const { return m_current; }
    // Begins (or restarts) a scan; the source is asked once per poll until it gives a readable code.
    void StartScan();
    bool IsScanning() const { return m_scanning; }
    void SetCodeSource(CodeSource source) { m_source = std::move(source); }
    // A scan has read parameters that are not in use yet.
    bool HasNewParameters() const { return m_scanned.has_value(); }
    // Takes the scanned parameters into use and stores them; without new ones, reads the stored
    // file again.
    void ReloadParameters();
    // The last code the scan could not read, with why; empty when none.
    const std::string& LastScanError() const { return m_scanError; }

    static Result<ViewerParameters> ParseCode(std::string_view text);
    static std::string FormatCode(const ViewerParameters& parameters);

    void Poll() override;

private:
    void ReadStored();

    std::string m_storedFile;
    CodeSource m_source;
    ViewerParameters m_current;
    std::optional<ViewerParameters> m_scanned;
    std::string m_scanError;
    bool m_stored { false };
    bool m_scanning { false };
};

} // namespace engine
