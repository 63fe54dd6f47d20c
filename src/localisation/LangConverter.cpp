/*
 * Keeps one component registered in a static reference and passes text lookups on to GB. Instance
 * creates the component on demand, or the first one to awake registers itself. A later one finds
 * the reference taken and destroys its own object.
 */
#include "localisation/LangConverter.h"

#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

LangConverter& LangConverter::Instance()
{
    if (!_instance)
    {
        engine::Object& object = engine::Runtime::Current().CreateObject("LangConverter");
        _instance = object.AddComponent<LangConverter>().SelfRef<LangConverter>();
    }
    return *_instance;
}

std::string LangConverter::GetContentFromId(const std::string& id) const
{
    return GB::GetContentFromId(id);
}

void LangConverter::Awake()
{
    if (!_instance)
    {
        _instance = SelfRef<LangConverter>();
    }
    else if (_instance.Get() != this)
    {
        GetRuntime().Destroy(GetObject());
    }
    GetRuntime().DontDestroyOnLoad(GetObject());
}
