/*
 * Fills the tutorial texts from three triggers that all end in LangSelect: the first start, a
 * later enable and a language change. The flag m_shownOnce, set by Start and read by OnEnable,
 * keeps the first two apart.
 */
#include "localisation/TutorialManager.h"

#include "localisation/LabelFill.h"

void TutorialManager::Start()
{
    // Never cleared again, so each enable after this point refills the labels.
    m_shownOnce = true;
    LangSelect();
}

void TutorialManager::OnEnable()
{
    // An enable that comes before Start is skipped, because Start is about to fill the labels
    // itself and the work would be done twice.
    if (m_shownOnce)
    {
        LangSelect();
    }
}

void TutorialManager::LangSelect()
{
    FillLabels({ { _AR_tutorial_description_1, "AR_tutorial_description_1" },
                 { _AR_tutorial_description_2, "AR_tutorial_description_2" },
                 { _AR_tutorial_description_3, "AR_tutorial_description_3" },
                 { _AR_tutorial_description_4, "AR_tutorial_description_4" },
                 { _AR_tutorial_description_5, "AR_tutorial_description_5" },
                 { _AR_tutorial_play_btn, "AR_tutorial_play_btn" },
                 { _VR_tutorial_description_1, "VR_tutorial_description_1" },
                 { _VR_tutorial_description_2, "VR_tutorial_description_2" },
                 { _VR_tutorial_description_3, "VR_tutorial_description_3" },
                 { _VR_tutorial_description_3_1, "VR_tutorial_description_3_1" },
                 { _VR_tutorial_description_3_2, "VR_tutorial_description_3_2" },
                 { _VR_tutorial_description_4_1, "VR_tutorial_description_4_1" },
                 { _VR_tutorial_description_4_2, "VR_tutorial_description_4_2" },
                 { _VR_tutorial_description_5, "VR_tutorial_description_5" },
                 { _VR_tutorial_description_6, "VR_tutorial_description_6" },
                 { _VR_tutorial_description_7, "VR_tutorial_description_7" },
                 { _VR_tutorial_play_btn, "VR_tutorial_play_btn" } });
}
