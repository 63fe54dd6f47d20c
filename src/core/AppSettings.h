#pragma once

#include <string>

// The configured addresses of the app, with their defaults in one place. A run reads them from
// "settings.json" in the data folder, where any of them may be replaced:
//   { "BasicURL": "https://127.0.0.1:8443/Api/" }
struct AppSettings
{
    // The account server's base URL; every action's URL is this followed by the action name.
    std::string basicUrl { "https://accounts.storyglass.example/Api/" };
    // The page with printable test markers.
    std::string testImageUrl { "https://storyglass.example/TestMarkers/" };
    // The sister app's store page.
    std::string sisterAppStoreUrl { "https://storyglass.example/sister-app/" };
    // An extra certificate authority the account server's certificate is checked against (a file
    // path), for a self-hosted server; empty: the system's authorities only.
    std::string extraCaFile;
    // The road through the app: "classic" (the default) or "panel".
    std::string menu { "classic" };
    // A grown-up's question before a page outside the app opens, before signing out and before the
    // account is deleted; only "ParentalGate": false turns it off, so that a mistyped value keeps
    // the children out rather than letting them through.
    bool parentalGate { true };

    // The defaults, overridden by the settings file of `dataPath` where it names a value.
    static AppSettings Load(const std::string& dataPath);
};
