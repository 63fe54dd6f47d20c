/*
 * Maps locale names to language codes and opens URLs for the application object. OpenURL checks
 * the scheme first, then hands the URL to the replacement opener if one is set, or else starts
 * xdg-open as a child process.
 */
#include "platform/runtime/Application.h"

#include "platform/runtime/Log.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

int SystemLanguage::FromLocale(const std::string& locale)
{
    std::string language;
    for (char c : locale)
    {
        // Stops at the first non-letter, so "fr_FR.UTF-8" yields "fr". The cast matters because
        // isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c)))
        {
            break;
        }
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "en")
    {
        return kEnglish;
    }
    if (language == "fr")
    {
        return kFrench;
    }
    if (language == "de")
    {
        return kGerman;
    }
    if (language == "it")
    {
        return kItalian;
    }
    if (language == "es")
    {
        return kSpanish;
    }
    return kUnknown;
}

Application::Application(PlatformKind platform, std::string dataPath, int systemLanguage)
    : m_platform(platform), m_dataPath(std::move(dataPath)), m_systemLanguage(systemLanguage)
{}

void Application::OpenURL(const std::string& url)
{
    bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    if (!allowed)
    {
        Log::Warning("Refused to open a URL that is not http, https or mailto");
        return;
    }
    if (m_urlOpener)
    {
        m_urlOpener(url);
        return;
    }
    // The URL is one argument of its own: nothing in it can reach a shell.
    std::string program = "xdg-open";
    // The list must end in a null pointer, and its strings must outlive the spawn call.
    char* argv[] = { program.data(), const_cast<char*>(url.c_str()), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    {
        Log::Warning("Could not start xdg-open to open a URL");
        return;
    }
    // xdg-open returns at once after handing over; reap it so no zombie is left.
    int status = 0;
    // Blocks the calling thread until the child exits; its exit status is not examined.
    waitpid(pid, &status, 0);
}

} // namespace engine
