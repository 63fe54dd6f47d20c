/*
 * Hides the two labels through their objects and the two pictures directly, skipping each
 * reference that gives null.
 */
#include "ar/CongratCtrl.h"

void CongratCtrl::Start()
{
    for (engine::Label* text : { _welldone_txt.Get(), _getstar_txt.Get() })
    {
        if (text != nullptr)
        {
            text->GetObject().SetActive(false);
        }
    }
    for (engine::Object* object : { _star_obj.Get(), _mask_obj.Get() })
    {
        if (object != nullptr)
        {
            object->SetActive(false);
        }
    }
}
