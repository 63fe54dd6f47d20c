/*
 * Fills the panel's labels and passes the discover button through the parental gate, which
 * receives the opening of the store page as a callback.
 */
#include "classic_menu/TalvoraAd.h"

#include "classic_menu/ParentalGate.h"
#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Runtime.h"

void TalvoraAd::Click_Discover()
{
    // The callback captures nothing, so it does not depend on this panel still existing when it
    // runs.
    ParentalGate::Guard(GetRuntime(),
                        [] { engine::Runtime::Current().GetApplication().OpenURL(GB::G_SisterAppStoreURL); });
}

void TalvoraAd::LangSelect()
{
    FillLabels({ { _talvora_ad_title, "talvora_ad_title" },
                 { _talvora_ad_txt, "talvora_ad_txt" },
                 { _talvora_ad_discover_btn, "talvora_ad_discover_btn" },
                 { _talvora_ad_continue_btn, "talvora_ad_continue_btn" } });
}
