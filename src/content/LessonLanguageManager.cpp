#include "content/LessonLanguageManager.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"

namespace {

constexpr const char* kLearningLanguageKey = "LearningLanguage";
constexpr const char* kShortcutTablePath = "Learning/lessonsShortcutPath";
constexpr int kPagesPerExercise = 12;

// Looked up again on each call; null when the runtime has no store, which every caller here tests
// for.
engine::ResourceStore* Resources()
{
    return engine::Runtime::Current().GetFacility<engine::ResourceStore>();
}

// "01" to "12".
std::string PageName(int page)
{
    std::string name = std::to_string(page);
    return name.size() < 2 ? "0" + name : name;
}

// Null without a store: the load step then appends what a missing file gives.
std::shared_ptr<engine::AudioClipRequest> RequestAudio(const std::string& path)
{
    engine::ResourceStore* store = Resources();
    return store != nullptr ? store->LoadAudioClipAsync(path) : nullptr;
}

std::shared_ptr<engine::TextureRequest> RequestTexture(const std::string& path)
{
    engine::ResourceStore* store = Resources();
    return store != nullptr ? store->LoadTextureAsync(path) : nullptr;
}

EndindLessonFormat ReadShortcutTable()
{
    engine::ResourceStore* store = Resources();
    auto text = store != nullptr ? store->LoadText(kShortcutTablePath) : nullptr;
    if (!text)
    {
        engine::Log::Error(std::string("The final-exercise table ") + kShortcutTablePath +
                           " is missing; final exercises load no pages");
        // With an empty table ListFor still finds each known pair, but its list has no pages, so a
        // final exercise ends without loading anything.
        return {};
    }
    auto table = EndindLessonFormat::FromJson(text->text);
    if (!table)
    {
        engine::Log::Error(std::string("The final-exercise table ") + kShortcutTablePath +
                           " could not be read (" + table.Error() + "); final exercises load no pages");
        return {};
    }
    return std::move(table).Value();
}

} // namespace

LessonLanguageManager& LessonLanguageManager::INSTANCE()
{
    engine::Runtime& runtime = engine::Runtime::Current();
    if (auto* instance = runtime.GetFacility<LessonLanguageManager>())
    {
        return *instance;
    }
    // The constructor is private, so std::make_shared could not call it. It runs before the
    // facility is registered and therefore must not call INSTANCE() itself, which would find
    // nothing and construct again without end.
    runtime.SetFacility<LessonLanguageManager>(
        std::shared_ptr<LessonLanguageManager>(new LessonLanguageManager()));
    return *runtime.GetFacility<LessonLanguageManager>();
}

LessonLanguageManager::LessonLanguageManager()
{
    engine::PreferenceStore& prefs = GB::Prefs();
    // Without the key the member's default from the header stays; the 0 given to GetInt is not
    // what decides it. The enum's number is what loadLanguage stores, so renumbering LanguageCode
    // would change the meaning of saved preferences.
    if (prefs.HasKey(kLearningLanguageKey))
    {
        _actualLanguage = static_cast<LanguageCode>(prefs.GetInt(kLearningLanguageKey, 0));
    }
    _lastLessonDatas = ReadShortcutTable();
}

std::string LessonLanguageManager::InterfaceLanguageFolder()
{
    LanguageType language = GB::G_Lang == LanguageType::French ? LanguageType::English : GB::G_Lang;
    return "Learning/" + std::string(NameOf(language));
}

// Returns the member itself, not a copy, so that an append by a load step reaches the stored list.
std::vector<std::shared_ptr<engine::AudioClip>>& LessonLanguageManager::AudioList(bool isNext)
{
    return isNext ? _nextAudioLessons : _audioLessons;
}

std::vector<engine::Sprite>& LessonLanguageManager::TextList(bool isNext)
{
    return isNext ? _nextTextLessons : _textLessons;
}

// --- Routines ------------------------------------------------------------------------------------

engine::Routine<> LessonLanguageManager::loadLanguage(LanguageCode newlanguage)
{
    if (engine::Status stored = GB::Prefs().SetInt(kLearningLanguageKey, static_cast<int>(newlanguage));
        !stored)
    {
        engine::Log::Error(stored.Error());
    }
    // The interface language's folder, not the new learning language's: the answer sounds speak
    // the menus' language.
    std::string basePath = "Learning/" + std::string(NameOf(GB::G_Lang)) + "/Commons";
    _actualLanguage = newlanguage;
    co_await LoadAudioFile(true, RequestAudio(basePath + "/success"));
    co_await LoadAudioFile(false, RequestAudio(basePath + "/fail"));
    UnloadAll();
}

engine::Routine<> LessonLanguageManager::LoadExercices(std::string selectedThemeName,
                                                       std::string selectedLessonName, int selectedExercice)
{
    co_await engine::NextFrame();
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("----LoadExercices------");
    std::string path = InterfaceLanguageFolder() + "/" + selectedThemeName + "/" + selectedLessonName + "/" +
                       std::to_string(selectedExercice);
    engine::Log::Info(path);
    // The 24 files are decoded side by side first; the loads below then take them in page order,
    // with the same results and lines as if each decoded on its own.
    if (engine::ResourceStore* store = Resources())
    {
        std::vector<std::string> audio;
        std::vector<std::string> images;
        for (int page = 1; page <= kPagesPerExercise; ++page)
        {
            audio.push_back(path + "/Audio/" + PageName(page));
            images.push_back(path + "/Image/" + PageName(page));
        }
        store->Preload(audio, images);
    }
    for (int page = 1; page <= kPagesPerExercise; ++page)
    {
        std::string name = PageName(page);
        engine::Log::Info(name);
        LoadAudioFileToList(false, path + "/Audio/" + name);
        LoadImageFileToList(false, path + "/Image/" + name);
    }
    engine::Log::Info(std::to_string(_audioLessons.size()));
}

engine::Routine<> LessonLanguageManager::LoadFinalExercice(std::string basePath,
                                                           std::vector<dataLine> pathAndNames)
{
    for (const dataLine& line : pathAndNames)
    {
        co_await LoadAudioFileToList(false,
                                     RequestAudio(basePath + "/" + line.Lesson + "/Audio/" + line.Page));
        co_await LoadImageFileToList(false,
                                     RequestTexture(basePath + "/" + line.Lesson + "/Image/" + line.Page));
    }
}

engine::Routine<> LessonLanguageManager::GetLesson(bool)
{
    if (!_successSound || !_failSound)
    {
        co_await LoadCommons();
    }
    UnloadAll();
}

engine::Routine<> LessonLanguageManager::LoadCommons()
{
    co_await engine::NextFrame();
    LoadCommonAudios();
}

engine::Routine<>
LessonLanguageManager::LoadAudioFileToList(bool isNext, std::shared_ptr<engine::AudioClipRequest> request)
{
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("1111111111");
    while (request && !request->IsDone())
    {
        co_await engine::EndOfFrame();
    }
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("222222222");
    AudioList(isNext).push_back(request ? request->Asset() : nullptr);
}

engine::Routine<> LessonLanguageManager::LoadImageFileToList(bool isNext,
                                                             std::shared_ptr<engine::TextureRequest> request)
{
    while (request && !request->IsDone())
    {
        co_await engine::NextFrame();
    }
    AppendPicture(isNext, request ? request->Asset() : nullptr);
}

engine::Routine<> LessonLanguageManager::LoadAudioFile(bool isSuccesSound,
                                                       std::shared_ptr<engine::AudioClipRequest> request)
{
    while (request && !request->IsDone())
    {
        co_await engine::NextFrame();
    }
    (isSuccesSound ? _successSound : _failSound) = request ? request->Asset() : nullptr;
}

// --- Immediate operations ------------------------------------------------------------------------

void LessonLanguageManager::LoadAudioFileToList(bool isNext, const std::string& filePath)
{
    engine::ResourceStore* store = Resources();
    AudioList(isNext).push_back(store != nullptr ? store->LoadAudioClip(filePath) : nullptr);
}

void LessonLanguageManager::LoadImageFileToList(bool isNext, const std::string& filePath)
{
    engine::ResourceStore* store = Resources();
    AppendPicture(isNext, store != nullptr ? store->LoadTexture(filePath) : nullptr);
}

void LessonLanguageManager::AppendPicture(bool isNext, std::shared_ptr<engine::Texture> texture)
{
    // Leaves no gap, unlike the audio list: if only page 3 has no picture, page 4's picture is at
    // index 2 while its audio is at index 3.
    if (!texture)
    {
        return;
    }
    // The whole texture; sprites are drawn about their centre.
    engine::Sprite sprite = engine::Sprite::Whole(std::move(texture));
    // Read through the sprite, because the texture parameter was moved from and no longer holds
    // anything.
    sprite.width = sprite.texture->width;
    sprite.height = sprite.texture->height;
    TextList(isNext).push_back(std::move(sprite));
}

void LessonLanguageManager::LoadAudioFile(bool isSuccessSound, const std::string& filePath)
{
    engine::Log::Info(filePath);
    // The old sound is overwritten in every case, so a missing file or store turns a loaded sound
    // back into null.
    engine::ResourceStore* store = Resources();
    (isSuccessSound ? _successSound : _failSound) =
        store != nullptr ? store->LoadAudioClip(filePath) : nullptr;
}

void LessonLanguageManager::LoadCommonAudios()
{
    std::string basePath = InterfaceLanguageFolder() + "/Commons";
    LoadAudioFile(true, basePath + "/success");
    LoadAudioFile(false, basePath + "/fail");
}

void LessonLanguageManager::UnloadAll()
{
    // Clearing drops only this loader's shares. A clip that another holder still shares, such as
    // AudioManager's play list, lives on.
    _audioLessons.clear();
    _textLessons.clear();
}

void LessonLanguageManager::SwitchToNextLesson()
{
    // Must come before the lists are replaced below, as they are the only record here of which
    // assets to release.
    if (engine::ResourceStore* store = Resources())
    {
        for (const auto& clip : _audioLessons)
        {
            store->Release(clip);
        }
        for (const engine::Sprite& sprite : _textLessons)
        {
            // The store keeps textures as it decoded them; the sprite only shows them read-only.
            store->Release(std::const_pointer_cast<engine::Texture>(sprite.texture));
        }
    }
    IsLoaded = false;
    // A switch in the middle of a preload finds the flag still false: it takes the error branch,
    // and the pages preloaded so far are dropped below.
    if (IsNextLoaded)
    {
        _audioLessons = std::move(_nextAudioLessons);
        _textLessons = std::move(_nextTextLessons);
        IsLoaded = true;
    }
    else
    {
        engine::Log::Error("CAN'T LOAD NEW LESSON TEXT AND AUDIO");
    }
    // A vector that was moved from by assignment has no guaranteed content, so both are emptied
    // explicitly. After the error branch this also discards a partial preload, which would
    // otherwise sit in front of the next one's pages.
    _nextAudioLessons = {};
    _nextTextLessons = {};
    IsNextLoaded = false;
}

// --- Loading by progress records ------------------------------------------------------------------

engine::Routine<> LessonLanguageManager::LoadNumberedExercice(std::string exercisePath, bool isNext)
{
    for (int page = 1; page <= kPagesPerExercise; ++page)
    {
        co_await LoadAudioFileToList(isNext, RequestAudio(exercisePath + "/Audio/" + PageName(page)));
        co_await LoadImageFileToList(isNext, RequestTexture(exercisePath + "/Image/" + PageName(page)));
    }
}

// Uses the learning language, where InterfaceLanguageFolder uses the menus' language, and does not
// redirect any language to another folder.
std::string LessonLanguageManager::LearningLessonPath(const std::string& themeName,
                                                      const std::string& lessonName) const
{
    return "Learning/" + std::string(NameOf(_actualLanguage)) + "/" + themeName + "/" + lessonName;
}

engine::Routine<> LessonLanguageManager::LoadExercicesAt(std::string themeName, std::string lessonName,
                                                         int position, int exerciseCount)
{
    const std::string lessonPath = LearningLessonPath(themeName, lessonName);
    if (position + 1 == exerciseCount)
    {
        const std::vector<dataLine>* list = _lastLessonDatas.ListFor(themeName, lessonName);
        // A named local, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
        std::vector<dataLine> pages;
        if (list != nullptr)
        {
            pages = *list;
        }
        co_await LoadFinalExercice(lessonPath, std::move(pages));
        co_return;
    }
    co_await LoadNumberedExercice(lessonPath + "/" + std::to_string(position), false);
}

engine::Routine<> LessonLanguageManager::LoadNextExercicesAt(std::string themeName, std::string lessonName,
                                                             int position)
{
    co_await LoadNumberedExercice(
        LearningLessonPath(themeName, lessonName) + "/" + std::to_string(position + 1), true);
    IsNextLoaded = true;
}
