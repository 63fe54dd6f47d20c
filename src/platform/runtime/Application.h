#pragma once

#include <functional>
#include <string>

namespace engine {

enum class PlatformKind
{
    Linux,
    Android,
    IPhone,
};

// The platform's numeric system-language codes (the ones the app names).
namespace SystemLanguage {
inline constexpr int kEnglish = 10;
inline constexpr int kFrench = 14;
inline constexpr int kGerman = 15;
inline constexpr int kItalian = 21;
inline constexpr int kSpanish = 34;
inline constexpr int kUnknown = 42;
// From a locale name such as "fr_FR.UTF-8" or "es"; kUnknown for anything unlisted.
int FromLocale(const std::string& locale);
} // namespace SystemLanguage

// The process as the platform sees it.
class Application
{
public:
    Application(PlatformKind platform, std::string dataPath, int systemLanguage);

    PlatformKind Platform() const { return m_platform; }
    // The folder where the app keeps its files (preferences, credentials, log).
    const std::string& DataPath() const { return m_dataPath; }
    int SystemLanguageCode() const { return m_systemLanguage; }
    void SetPlatform(PlatformKind platform) { m_platform = platform; }
    void SetDataPath(std::string path) { m_dataPath = std::move(path); }
    void SetSystemLanguage(int code) { m_systemLanguage = code; }

    // Opens an http, https or mailto URL in the desktop's handler, started directly (never
    // through a shell). Other schemes are refused with a warning.
    void OpenURL(const std::string& url);
    // Replaces how URLs are opened; tests record them instead.
    void SetUrlOpener(std::function<void(const std::string&)> opener) { m_urlOpener = std::move(opener); }

    // The runtime runs the quit callbacks and the main loop ends after the current frame.
    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

private:
    PlatformKind m_platform;
    std::string m_dataPath;
    int m_systemLanguage;
    std::function<void(const std::string&)> m_urlOpener;
    bool m_quitRequested { false };
};

} // namespace engine
