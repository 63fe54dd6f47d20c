/*
 * Turns viewer codes into parameters and carries them from a scan, or from the stored file, into
 * use. Poll feeds the source's text to ParseCode and parks a good result in m_scanned;
 * ReloadParameters then moves it to m_current and writes it out. The file holds the same text as a
 * printed code, so both ways in pass the same checks.
 */
#include "platform/xr/ViewerDevice.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/FileText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

constexpr std::string_view kPrefix = "SGVIEWER";

// The number must fill the whole text, so "90deg" and an empty value fail. from_chars also accepts
// "inf" and "nan"; NaN has to be refused here because it compares false with both limits and would
// pass ParseCode's range check.
std::optional<float> ParseNumber(std::string_view text)
{
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

ViewerDevice::ViewerDevice(std::string storedFile) : m_storedFile(std::move(storedFile))
{
    ReadStored();
}

void ViewerDevice::ReadStored()
{
    if (m_storedFile.empty())
    {
        return;
    }
    auto text = ReadWholeFile(m_storedFile);
    if (!text)
    {
        return;
    }
    auto parameters = ParseCode(text.Value());
    // A file that cannot be read or parsed leaves m_current and m_stored as they were: the
    // defaults at construction, the parameters in use on a later reload.
    if (!parameters)
    {
        Log::Warning("The stored viewer parameters cannot be read (" + parameters.Error() +
                     "); scan the viewer again");
        return;
    }
    m_current = parameters.Value();
    m_stored = true;
}

Result<ViewerParameters> ViewerDevice::ParseCode(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    {
        text.remove_suffix(1);
    }
    if (!text.starts_with(kPrefix))
    {
        return Result<ViewerParameters>::Fail("not a viewer code");
    }
    std::istringstream fields { std::string(text.substr(kPrefix.size())) };
    std::optional<float> fov;
    std::optional<float> lens;
    std::string field;
    while (fields >> field)
    {
        size_t equals = field.find('=');
        std::string_view name = std::string_view(field).substr(0, equals);
        // A field without '=' has no value and fails the whole code. An unknown name with a number
        // is skipped, and a repeated name takes its last value.
        auto value = equals == std::string::npos ? std::nullopt
                                                 : ParseNumber(std::string_view(field).substr(equals + 1));
        if (!value)
        {
            return Result<ViewerParameters>::Fail("the field '" + field + "' has no number");
        }
        if (name == "fov")
        {
            fov = value;
        }
        else if (name == "lens")
        {
            lens = value;
        }
    }
    if (!fov || !lens)
    {
        return Result<ViewerParameters>::Fail("fov and lens are both needed");
    }
    // The limits themselves are allowed: fov=40 passes, fov=39.9 fails.
    if (*fov < kMinFieldOfView || *fov > kMaxFieldOfView || *lens < kMinLensDistance ||
        *lens > kMaxLensDistance)
    {
        return Result<ViewerParameters>::Fail("fov or lens outside what a viewer can have");
    }
    return Result<ViewerParameters>::Ok({ *fov, *lens });
}

std::string ViewerDevice::FormatCode(const ViewerParameters& parameters)
{
    std::ostringstream text;
    // The stream's default precision keeps six significant digits, so a longer value comes back
    // from the file rounded.
    text << kPrefix << " fov=" << parameters.fieldOfViewDegrees << " lens=" << parameters.lensDistanceMeters;
    return text.str();
}

void ViewerDevice::StartScan()
{
    m_scanning = true;
    m_scanError.clear();
    Log::Info("Scanning the viewer's code");
}

void ViewerDevice::Poll()
{
    // A scan started before a source is set stays on and begins asking once there is one.
    if (!m_scanning || !m_source)
    {
        return;
    }
    std::optional<std::string> code = m_source();
    if (!code)
    {
        return;
    }
    auto parameters = ParseCode(*code);
    if (!parameters)
    {
        // Another code in view (or a smudged one): keep looking.
        m_scanError = parameters.Error();
        return;
    }
    // Held apart from m_current, so the picture does not change until ReloadParameters is called.
    m_scanned = parameters.Value();
    m_scanning = false;
    Log::Info("Viewer code read: " + FormatCode(*m_scanned));
}

void ViewerDevice::ReloadParameters()
{
    if (!m_scanned)
    {
        ReadStored();
        return;
    }
    m_current = *m_scanned;
    // Emptied so that HasNewParameters turns false and the next reload goes to the file.
    m_scanned.reset();
    m_stored = true;
    if (m_storedFile.empty())
    {
        return;
    }
    std::string text = FormatCode(m_current) + "\n";
    Status written =
        durable::WriteFile(m_storedFile, { reinterpret_cast<const unsigned char*>(text.data()), text.size() },
                           kPrivateFileMode, durable::ExistingFile::Replace);
    // A failed write is only logged; the scanned parameters stay in use for this run.
    if (!written)
    {
        Log::Error("The viewer parameters could not be stored: " + written.Error());
    }
}

} // namespace engine
