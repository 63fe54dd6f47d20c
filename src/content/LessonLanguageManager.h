#pragma once

#include "content/EndindLessonFormat.h"
#include "core/Types.h"
#include "platform/media/AudioClip.h"
#include "platform/media/ResourceStore.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Routine.h"

#include <memory>
#include <string>
#include <vector>

// The lesson content loader: the page audio and page-text pictures of one exercise, in two lists
// that lesson scenes read by page index, the success and fail sounds, and the learning language.
//
// Content paths, all in the ResourceStore, without extension:
//   Learning/<language>/Commons/success, .../fail
//   Learning/<language>/<theme>/<lesson>/<exercise>/Audio/01 ... /12, and /Image/01 ... /12
//   Learning/lessonsShortcutPath: the final-exercise table (EndindLessonFormat)
// The classic loader and the common sounds read the interface language's folder (GB::G_Lang,
// French read from "English"); loadLanguage reads the Commons of G_Lang unchanged.
//
// One instance serves the whole app. It lives as long as the runtime (which, in the app, is the
// process), so content loaded in the menu scene is still there in the lesson scene; a new runtime
// (a test) starts from a fresh one. The loads are routines that the calling scene object starts:
//
//   StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Crew", 2));
//   ... later, in the lesson scene: INSTANCE().AudioLesson()[p] is page p + 1 (null if missing)
//
// Main thread only. Start one load at a time: two at once append to the same lists as their files
// complete.
class LessonLanguageManager
{
public:
    // The runtime's loader, created on first use: the learning language from the preference key
    // "LearningLanguage" (Spanish when the key is absent), the shortcut table from its resource.
    // A missing or unreadable table logs an error and leaves every final exercise without pages.
    static LessonLanguageManager& INSTANCE();

    // --- Properties
    // The learning language; changed only by loadLanguage.
    LanguageCode ActualLanguage() const { return _actualLanguage; }
    // Null until loaded, and when the file was missing.
    const std::shared_ptr<engine::AudioClip>& SuccessSound() const { return _successSound; }
    const std::shared_ptr<engine::AudioClip>& FailSound() const { return _failSound; }
    // The current exercise's page audio in page order, one entry per page asked for; a missing
    // file is a null entry. Valid until the next UnloadAll (emptied in place) or SwitchToNextLesson
    // (replaced).
    const std::vector<std::shared_ptr<engine::AudioClip>>& AudioLesson() const { return _audioLessons; }
    // The current exercise's page pictures: only those that exist, so after a missing picture the
    // later ones move down one index. Valid as AudioLesson.
    const std::vector<engine::Sprite>& TextLesson() const { return _textLessons; }
    // The preloaded next exercise.
    const std::vector<std::shared_ptr<engine::AudioClip>>& NextAudioLesson() const
    {
        return _nextAudioLessons;
    }
    const std::vector<engine::Sprite>& NextTextLesson() const { return _nextTextLessons; }
    // The final-exercise table as read at creation (empty lists when it could not be read).
    const EndindLessonFormat& LastLessonDatas() const { return _lastLessonDatas; }

    // --- Loading routines
    // Stores `newlanguage` under "LearningLanguage", makes it the learning language, loads the
    // success and fail sounds from Learning/<G_Lang name>/Commons asynchronously, then UnloadAll.
    engine::Routine<> loadLanguage(LanguageCode newlanguage);
    // The classic loader: after one frame, loads the twelve pages of
    // Learning/<G_Lang, French as English>/<theme>/<lesson>/<exercise> synchronously, in one frame,
    // appending to the current lists (it does not empty them first).
    engine::Routine<> LoadExercices(std::string selectedThemeName, std::string selectedLessonName,
                                    int selectedExercice);
    // The panel menu's loaders take its progress records (ProgressContent in panel_menu) down
    // to these. LoadExercicesAt: exercise `position` (0-based) of a lesson of `exerciseCount`
    // exercises, from Learning/<learning language>/<theme>/<lesson>/<position>, one file in
    // flight, into the current lists; the last exercise loads its shortcut-table pages instead.
    engine::Routine<> LoadExercicesAt(std::string themeName, std::string lessonName, int position,
                                      int exerciseCount);
    // Preloads folder position + 1 into the next lists, the shortcut table never consulted; sets
    // IsNextLoaded once its last file has been handled.
    engine::Routine<> LoadNextExercicesAt(std::string themeName, std::string lessonName, int position);
    // The pages of a final exercise: for each line, <basePath>/<Lesson>/Audio/<Page> then
    // .../Image/<Page>, asynchronously, one file in flight, into the current lists.
    engine::Routine<> LoadFinalExercice(std::string basePath, std::vector<dataLine> pathAndNames);
    // Loads the common sounds (through LoadCommons) if either is missing, then UnloadAll.
    // `loadNext` is not consulted.
    engine::Routine<> GetLesson(bool loadNext);
    // After one frame, what LoadCommonAudios does.
    engine::Routine<> LoadCommons();

    // --- Load steps, each for one file
    // Waits for the request (polled at the end of each frame), then appends its clip, or a null
    // entry when the file was missing, to the next or the current audio list.
    engine::Routine<> LoadAudioFileToList(bool isNext, std::shared_ptr<engine::AudioClipRequest> request);
    // Waits for the request (polled each frame); appends a whole-texture sprite to the next or
    // current picture list, nothing when the file was missing.
    engine::Routine<> LoadImageFileToList(bool isNext, std::shared_ptr<engine::TextureRequest> request);
    // Waits for the request (polled each frame) and stores its clip (null when missing) as the
    // success sound or the fail sound.
    engine::Routine<> LoadAudioFile(bool isSuccesSound, std::shared_ptr<engine::AudioClipRequest> request);
    // The same three, loading `filePath` at once; the sound's twin first logs the path.
    void LoadAudioFileToList(bool isNext, const std::string& filePath);
    void LoadImageFileToList(bool isNext, const std::string& filePath);
    void LoadAudioFile(bool isSuccessSound, const std::string& filePath);

    // --- Immediate operations
    // Reloads both common sounds now from Learning/<G_Lang, French as English>/Commons.
    void LoadCommonAudios();
    // Empties the current lists in place; nothing is released, the next lists and the sounds stay.
    void UnloadAll();
    // Releases the current lists' assets in the store, then makes the next lists current when
    // IsNextLoaded (IsLoaded true), else logs the error "CAN'T LOAD NEW LESSON TEXT AND AUDIO"
    // (IsLoaded false: the current lists hold released assets, still valid to hold but no longer
    // shared by the store, until new content is loaded). Either way the next lists start empty and
    // IsNextLoaded false.
    void SwitchToNextLesson();

    // True after SwitchToNextLesson made the preloaded content current; false after a failed one.
    bool IsLoaded { false };
    // True once a preload has filled the next lists completely: the preload of the following
    // exercise sets it when its last file (page 12's picture) has been handled, so every page has
    // its audio entry and every existing picture is in. Nothing here sets it; SwitchToNextLesson
    // tests it and clears it.
    bool IsNextLoaded { false };

    LessonLanguageManager(const LessonLanguageManager&) = delete;
    LessonLanguageManager& operator=(const LessonLanguageManager&) = delete;

private:
    LessonLanguageManager();
    // Learning/<G_Lang name>, with French read from the English folder.
    static std::string InterfaceLanguageFolder();
    std::vector<std::shared_ptr<engine::AudioClip>>& AudioList(bool isNext);
    std::vector<engine::Sprite>& TextList(bool isNext);
    // Learning/<learning language>/<theme>/<lesson>.
    std::string LearningLessonPath(const std::string& themeName, const std::string& lessonName) const;
    // The twelve pages of `exercisePath`, audio then picture per page, one file in flight.
    engine::Routine<> LoadNumberedExercice(std::string exercisePath, bool isNext);
    void AppendPicture(bool isNext, std::shared_ptr<engine::Texture> texture);

    LanguageCode _actualLanguage { LanguageCode::Spanish };
    std::shared_ptr<engine::AudioClip> _successSound;
    std::shared_ptr<engine::AudioClip> _failSound;
    std::vector<std::shared_ptr<engine::AudioClip>> _audioLessons;
    std::vector<engine::Sprite> _textLessons;
    std::vector<std::shared_ptr<engine::AudioClip>> _nextAudioLessons;
    std::vector<engine::Sprite> _nextTextLessons;
    EndindLessonFormat _lastLessonDatas;
};
