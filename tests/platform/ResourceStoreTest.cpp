/*
 * Exercises the resource store against real files in a temporary folder. A typical test writes
 * files, loads them by path without extension, and compares the asset and the captured log lines.
 * Asynchronous loads pass through two stages, decoding on workers and completion in Poll, so tests
 * wait for the workers before they poll. Many tests delete a file after loading it: from then on a
 * successful load can only come from what the store keeps, and a null one shows that it keeps
 * nothing. Most tests share a fixture; those about the content folder itself or the end of the
 * store build their own.
 */
#include "platform/media/ResourceStore.h"

#include "platform/runtime/Log.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::testing::AudioFileFormat;
using engine::testing::SineSpec;

// The full text of the refusal line. The escaping test compares it whole, so a change of wording
// in the store has to be repeated here.
std::string Refused(const std::string& path)
{
    return "Resource path refused, it leads outside the content folder: " + path;
}

// Lines that start with `prefix`: decode failures end in the library's own reason.
std::vector<std::string> LinesStartingWith(const engine::CaptureSink& capture, const std::string& prefix)
{
    // Lines of another severity or with another beginning are passed over without notice, so
    // callers also check the total number of captured lines to rule out extra ones.
    std::vector<std::string> found;
    for (const engine::LogLine& line : capture.Lines())
    {
        if (line.severity == engine::Severity::Warning && line.text.starts_with(prefix))
        {
            found.push_back(line.text);
        }
    }
    return found;
}

// The order of the members matters, as they are built from top to bottom and destroyed in reverse.
// The folders exist and the log is attached before the store is constructed, and the store is gone
// before the log is detached and the temporary folder goes.
class ResourceStoreTest : public ::testing::Test
{
protected:
    // A failed ASSERT here returns from this helper only; the calling test records the failure and
    // runs on. The same holds for Sine and Picture.
    void Text(const std::string& relative, std::string_view text)
    {
        ASSERT_TRUE(engine::testing::WriteBytes(m_content / relative, text).IsOk());
    }
    void Sine(const std::string& relative, AudioFileFormat format, const SineSpec& sine = {})
    {
        ASSERT_TRUE(engine::testing::WriteSineAudio(m_content / relative, format, sine).IsOk());
    }
    void Picture(const std::string& relative, int width, int height)
    {
        ASSERT_TRUE(engine::testing::WriteRgbaPng(m_content / relative, width, height,
                                                  engine::testing::PageTextPixels(width, height))
                        .IsOk());
    }
    // Completes every asynchronous load started so far, without sleeping.
    void Settle()
    {
        // The wait has to come first: Poll completes what the workers have finished, so polling
        // earlier could leave a request undone.
        m_store.WaitForWorkersForTesting();
        m_store.Poll();
    }

    engine::testing::TempFolder m_root { "resources" };
    fs::path m_content { m_root / "content" };
    // Outside the content folder: what escaping paths must not reach.
    fs::path m_outside { m_root / "outside" };
    // A member only so that its initializer runs between the paths above and the store below. The
    // store warns at construction about a missing content folder, which would spoil the tests that
    // expect an empty log.
    bool m_made { fs::create_directories(m_content) && fs::create_directories(m_outside) };
    std::shared_ptr<engine::CaptureSink> m_capture { std::make_shared<engine::CaptureSink>() };
    // Attached before the store is built, so lines from its constructor are captured too.
    engine::Log::Attachment m_attached { engine::Log::Attach(m_capture) };
    engine::ResourceStore m_store { m_content };
};

TEST_F(ResourceStoreTest, TextIsFoundByEachOfItsExtensionsAndKeepsItsBytes)
{
    // One file for each text extension. The blob is given an explicit length of 3 because its
    // first byte is zero, which would end a plain C string at once.
    const std::vector<std::pair<std::string, std::string>> files {
        { "Languages/English.json", "{\"Login\": \"Log in\"}" },
        { "Learning/lessonsShortcutPath.txt", "plain\r\ntext" },
        { "Tables/languageFile.csv", "Key;English\nhello;Hi\n" },
        { "Raw/blob.bytes", std::string("\x00\xff\x01", 3) },
    };
    for (const auto& [file, text] : files)
    {
        Text(file, text);
    }
    for (const auto& [file, text] : files)
    {
        SCOPED_TRACE(file);
        // With no argument, replace_extension strips the extension: "Languages/English.json" is
        // asked for as "Languages/English", and the asset's name is then "English".
        const std::string path = fs::path(file).replace_extension().string();
        auto asset = m_store.LoadText(path);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->text, text);
        EXPECT_EQ(asset->name, fs::path(path).filename().string());
    }
}

TEST_F(ResourceStoreTest, TextLosesALeadingByteOrderMarkOnly)
{
    // EF BB BF is the UTF-8 byte order mark. The second one sits inside a JSON string, where it is
    // content and has to survive.
    Text("Languages/Espanol.json", "\xEF\xBB\xBF{\"a\": \"\xEF\xBB\xBF\"}");
    auto asset = m_store.LoadText("Languages/Espanol");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text, "{\"a\": \"\xEF\xBB\xBF\"}");
}

TEST_F(ResourceStoreTest, AudioOfEveryFormatDecodesToTheWrittenSine)
{
    struct Case
    {
        std::string file;
        AudioFileFormat format;
        SineSpec sine;
        // The upper bound for the root mean square error of the clip, not for a single sample.
        float tolerance;
    };
    const std::vector<Case> cases {
        { "Learning/English/Commons/success.wav",
          AudioFileFormat::Wav,
          { 1.0f, 22050, 1, 440.0f, 0.5f },
          1e-4f },
        { "Learning/English/Commons/fail.flac",
          AudioFileFormat::Flac,
          { 0.5f, 44100, 2, 660.0f, 0.8f },
          1e-4f },
        // Lossy: close to the sine, never equal.
        { "Learning/English/Pirate/Crew/2/Audio/01.ogg",
          AudioFileFormat::OggVorbis,
          { 1.0f, 22050, 1, 440.0f, 0.5f },
          0.05f },
    };
    for (const Case& testCase : cases)
    {
        Sine(testCase.file, testCase.format, testCase.sine);
    }
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.file);
        auto clip = m_store.LoadAudioClip(fs::path(testCase.file).replace_extension().string());
        ASSERT_NE(clip, nullptr);
        // The expected count is per channel: 0.5 s at 44100 Hz gives 22050 frames, and the stereo
        // clip then holds 44100 samples. Rounding keeps a product that falls just below a whole
        // number from losing a frame.
        const auto frames =
            static_cast<size_t>(std::lround(testCase.sine.seconds * testCase.sine.sampleRateHz));
        EXPECT_EQ(clip->name, fs::path(testCase.file).stem().string());
        EXPECT_EQ(clip->channels, testCase.sine.channels);
        EXPECT_EQ(clip->sampleRateHz, testCase.sine.sampleRateHz);
        EXPECT_EQ(clip->SampleCount(), frames);
        EXPECT_EQ(clip->samples.size(), frames * static_cast<size_t>(testCase.sine.channels));
        EXPECT_FLOAT_EQ(clip->LengthSeconds(), testCase.sine.seconds);
        // Root mean square distance over the whole clip, every channel.
        double squares = 0.0;
        for (size_t i = 0; i < clip->samples.size(); ++i)
        {
            // Samples are interleaved, so dividing by the channel count gives the frame: in
            // stereo, samples 6 and 7 both belong to frame 3 and are compared with the same sine
            // value.
            const float expected = engine::testing::SineSample(testCase.sine, i / clip->channels);
            squares += std::pow(clip->samples[i] - expected, 2.0);
        }
        EXPECT_LT(std::sqrt(squares / static_cast<double>(clip->samples.size())), testCase.tolerance);
    }
}

TEST_F(ResourceStoreTest, TextureKeepsSizeAndPixels)
{
    Picture("Learning/English/Pirate/Crew/2/Image/07.png", 40, 12);
    auto texture = m_store.LoadTexture("Learning/English/Pirate/Crew/2/Image/07");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name, "07");
    EXPECT_EQ(texture->width, 40);
    EXPECT_EQ(texture->height, 12);
    // Picture wrote these same generated pixels, and PNG is lossless, so the comparison can be
    // exact.
    EXPECT_EQ(texture->pixels, engine::testing::PageTextPixels(40, 12));
}

TEST_F(ResourceStoreTest, EarlierExtensionWinsAndTheKindChoosesTheExtensions)
{
    Text("Languages/English.txt", "from txt");
    Text("Languages/English.json", "from json");
    // The two sounds differ in sample rate so that the rate tells which file was loaded: 11025
    // means the WAV, 8000 the Ogg. The less preferred file is written first, here and for the
    // texts, so the order of creation can't explain the result.
    Sine("Sounds/ding.ogg", AudioFileFormat::OggVorbis, { 0.25f, 8000, 1, 300.0f, 0.5f });
    Sine("Sounds/ding.wav", AudioFileFormat::Wav, { 0.5f, 11025, 1, 300.0f, 0.5f });
    Picture("Pictures/page.png", 4, 4);

    auto text = m_store.LoadText("Languages/English");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "from json");
    auto clip = m_store.LoadAudioClip("Sounds/ding");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRateHz, 11025);

    // A path names a resource without its extension, and only files of the kind asked for count.
    EXPECT_EQ(m_store.LoadText("Languages/English.json"), nullptr);
    // The file exists, but only with sound extensions, so a text load looks past it.
    EXPECT_EQ(m_store.LoadText("Sounds/ding"), nullptr);
    EXPECT_EQ(m_store.LoadAudioClip("Languages/English"), nullptr);
    EXPECT_EQ(m_store.LoadTexture("Sounds/ding"), nullptr);
    EXPECT_EQ(m_store.LoadAudioClip("Pictures/page"), nullptr);
    // Asking for the wrong kind counts as a plain miss, and a miss is silent.
    EXPECT_TRUE(m_capture->Lines().empty());
}

TEST_F(ResourceStoreTest, MissingResourcesLoadNothingAndLogNothing)
{
    Text("Languages/English.json", "{}");
    EXPECT_EQ(m_store.LoadText("Languages/French"), nullptr);
    // A name that differs only in case is missing too, although English.json is there.
    EXPECT_EQ(m_store.LoadText("Languages/english"), nullptr);
    EXPECT_EQ(m_store.LoadAudioClip("Learning/English/Commons/success"), nullptr);
    EXPECT_EQ(m_store.LoadTexture("Learning/English/Pirate/Crew/2/Image/12"), nullptr);
    // A folder of the name is not a resource either.
    fs::create_directories(m_content / "Folder.png");
    // The name with its extension matches, but the entry is a directory.
    EXPECT_EQ(m_store.LoadTexture("Folder"), nullptr);
    auto request = m_store.LoadAudioClipAsync("Learning/English/Commons/fail");
    Settle();
    // A miss still completes its request; a caller waiting on IsDone would otherwise wait for
    // ever. The null asset is what tells it from a success.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), nullptr);
    EXPECT_TRUE(m_capture->Lines().empty());
}

TEST_F(ResourceStoreTest, KeptAssetIsReturnedAgainUntilReleased)
{
    Sine("Learning/English/Commons/success.wav", AudioFileFormat::Wav);
    const std::string path = "Learning/English/Commons/success";
    auto first = m_store.LoadAudioClip(path);
    ASSERT_NE(first, nullptr);
    // A weak pointer watches the clip without keeping it alive, so its expiry shows exactly when
    // the last owner lets go.
    std::weak_ptr<engine::AudioClip> watched = first;

    // Kept: the disk is not read again, so even a removed file still loads.
    fs::remove(m_content / (path + ".wav"));
    EXPECT_EQ(m_store.LoadAudioClip(path), first);
    first.reset();
    EXPECT_FALSE(watched.expired()) << "the store holds its own reference";

    // lock() makes a temporary owner that lives until the end of this statement. On the next line
    // the store's reference is the only one that could still keep the clip alive.
    m_store.Release(watched.lock());
    EXPECT_TRUE(watched.expired()) << "Release drops the store's reference";
    // With the clip released and the file removed, neither the store nor the disk can supply it.
    EXPECT_EQ(m_store.LoadAudioClip(path), nullptr);

    // Released twice, or never kept: nothing happens.
    m_store.Release(std::shared_ptr<engine::AudioClip>());
    m_store.Release(std::make_shared<engine::AudioClip>());
}

TEST_F(ResourceStoreTest, ReleasedAssetStaysValidForItsHoldersAndReloadsAsANewObject)
{
    Picture("Learning/English/Pirate/Crew/2/Image/01.png", 8, 8);
    const std::string path = "Learning/English/Pirate/Crew/2/Image/01";
    auto held = m_store.LoadTexture(path);
    ASSERT_NE(held, nullptr);
    // Release gives up the store's reference only; the test's own pointer keeps the pixels valid.
    m_store.Release(held);
    EXPECT_EQ(held->pixels, engine::testing::PageTextPixels(8, 8));
    auto reloaded = m_store.LoadTexture(path);
    ASSERT_NE(reloaded, nullptr);
    // The comparison is of addresses. It means something because held is still alive, so the new
    // texture can't have been given the same address.
    EXPECT_NE(reloaded, held);
    EXPECT_EQ(m_store.LoadTexture(path), reloaded);
}

TEST_F(ResourceStoreTest, KindsAreKeptApart)
{
    Text("Shared/name.txt", "words");
    Sine("Shared/name.wav", AudioFileFormat::Wav);
    auto text = m_store.LoadText("Shared/name");
    auto clip = m_store.LoadAudioClip("Shared/name");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(clip, nullptr);
    // The same path names two assets here. Releasing the text must leave the clip in place, and
    // removing the text file afterwards shows that the text was really let go.
    m_store.Release(text);
    EXPECT_EQ(m_store.LoadAudioClip("Shared/name"), clip);
    fs::remove(m_content / "Shared/name.txt");
    EXPECT_EQ(m_store.LoadText("Shared/name"), nullptr);
}

TEST_F(ResourceStoreTest, AsyncLoadsCompleteOnlyInPoll)
{
    Text("Languages/English.json", "{\"loading\": \"Loading\"}");
    Sine("Learning/English/Commons/fail.ogg", AudioFileFormat::OggVorbis);
    Picture("Learning/English/Pirate/Crew/2/Image/03.png", 16, 4);

    auto text = m_store.LoadTextAsync("Languages/English");
    auto clip = m_store.LoadAudioClipAsync("Learning/English/Commons/fail");
    auto texture = m_store.LoadTextureAsync("Learning/English/Pirate/Crew/2/Image/03");
    // Without this wait, the checks below could pass merely because a worker was slow. After it,
    // the missing Poll is the only thing that holds the requests back.
    m_store.WaitForWorkersForTesting();
    // Decoded by now, but nothing changes behind the main thread's back.
    EXPECT_FALSE(text->IsDone());
    EXPECT_FALSE(clip->IsDone());
    EXPECT_FALSE(texture->IsDone());
    EXPECT_EQ(text->Asset(), nullptr);
    EXPECT_EQ(text->Progress(), 0.0f);

    m_store.Poll();
    // These are assertions rather than expectations, as the assets are dereferenced further down
    // and a null one would crash the test.
    ASSERT_TRUE(text->IsDone());
    ASSERT_TRUE(clip->IsDone());
    ASSERT_TRUE(texture->IsDone());
    EXPECT_EQ(text->Progress(), 1.0f);
    EXPECT_EQ(text->Path(), "Languages/English");
    ASSERT_NE(text->Asset(), nullptr);
    EXPECT_EQ(text->Asset()->text, "{\"loading\": \"Loading\"}");
    ASSERT_NE(clip->Asset(), nullptr);
    // The default SineSpec yields 22050 sample frames.
    EXPECT_EQ(clip->Asset()->SampleCount(), 22050u);
    ASSERT_NE(texture->Asset(), nullptr);
    EXPECT_EQ(texture->Asset()->pixels, engine::testing::PageTextPixels(16, 4));

    // Completed loads are kept like synchronous ones.
    EXPECT_EQ(m_store.LoadText("Languages/English"), text->Asset());
    EXPECT_EQ(m_store.LoadAudioClip("Learning/English/Commons/fail"), clip->Asset());
    EXPECT_EQ(m_store.LoadTexture("Learning/English/Pirate/Crew/2/Image/03"), texture->Asset());
}

TEST_F(ResourceStoreTest, AsyncLoadOfAKeptAssetStillWaitsForPoll)
{
    Text("Languages/French.json", "{}");
    auto kept = m_store.LoadText("Languages/French");
    ASSERT_NE(kept, nullptr);
    // Removed before the request is made, so only the kept asset can answer it.
    fs::remove(m_content / "Languages/French.json");
    auto request = m_store.LoadTextAsync("Languages/French");
    m_store.WaitForWorkersForTesting();
    // The answer is already in memory, yet the request stays open until Poll, so callers see the
    // same timing whether or not the asset was kept.
    EXPECT_FALSE(request->IsDone());
    m_store.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), kept);
}

TEST_F(ResourceStoreTest, LoadsOfOnePathShareOneAsset)
{
    Sine("Learning/English/Commons/success.flac", AudioFileFormat::Flac);
    const std::string path = "Learning/English/Commons/success";
    auto first = m_store.LoadAudioClipAsync(path);
    auto second = m_store.LoadAudioClipAsync(path);
    // A synchronous load in between decodes on its own and is kept first.
    auto direct = m_store.LoadAudioClip(path);
    // When Poll takes up the two requests, the path already has the asset of the direct load. Both
    // requests receive that one, so holders of one path never end up with different copies.
    Settle();
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(first->Asset(), direct);
    EXPECT_EQ(second->Asset(), direct);
}

TEST_F(ResourceStoreTest, DroppedRequestDiscardsItsResult)
{
    Text("Languages/English.json", "{}");
    Text("Languages/Espanol.json", "{}");
    auto dropped = m_store.LoadTextAsync("Languages/English");
    auto kept = m_store.LoadTextAsync("Languages/Espanol");
    // Decoded and waiting for Poll when the last reference goes.
    m_store.WaitForWorkersForTesting();
    dropped.reset();
    m_store.Poll();
    // The surviving request shows that Poll did its work, so the missing asset of the dropped one
    // isn't due to an idle store.
    ASSERT_TRUE(kept->IsDone());
    ASSERT_NE(kept->Asset(), nullptr);
    // Only the wanted load was kept: with the files gone, only it still loads.
    fs::remove(m_content / "Languages/English.json");
    fs::remove(m_content / "Languages/Espanol.json");
    EXPECT_EQ(m_store.LoadText("Languages/English"), nullptr);
    EXPECT_EQ(m_store.LoadText("Languages/Espanol"), kept->Asset());
}

TEST_F(ResourceStoreTest, EscapingPathsLoadNothingAndWarn)
{
    Text("Languages/English.json", "{}");
    // The targets are real, decodable files, one for each kind. If a path did get out, the load
    // would return an asset instead of failing by chance on a missing file.
    ASSERT_TRUE(engine::testing::WriteBytes(m_outside / "secret.json", "{\"secret\": 1}").IsOk());
    // The helper prepends the content folder, so the leading ".." places this file in m_outside.
    Sine("../outside/secret.wav", AudioFileFormat::Wav);
    ASSERT_TRUE(
        engine::testing::WriteRgbaPng(m_outside / "secret.png", 2, 2, std::vector<std::uint8_t>(16, 9))
            .IsOk());
    fs::create_directories(m_content / "Languages");
    // One link for each kind, all under the same stem, so that "Languages/Link" leads outside
    // whichever loader is asked.
    fs::create_symlink(m_outside / "secret.json", m_content / "Languages/Link.json");
    fs::create_symlink(m_outside / "secret.wav", m_content / "Languages/Link.wav");
    fs::create_symlink(m_outside / "secret.png", m_content / "Languages/Link.png");
    fs::create_directory_symlink(m_outside, m_content / "Elsewhere");
    // A symlink that stays inside the folder is an ordinary resource.
    fs::create_symlink(m_content / "Languages/English.json", m_content / "Languages/Alias.json");

    const std::string absolute = (m_outside / "secret").string();
    // Not every entry ends up outside: "Languages/../Languages/English" would resolve to a file
    // that exists within the folder, and it is refused all the same. The empty path is refused as
    // well, with a warning, unlike an ordinary missing name.
    const std::vector<std::string> escaping {
        absolute,
        "../outside/secret",
        "Languages/../../outside/secret",
        "Languages/../Languages/English",
        "..",
        "",
        "Languages/Link",
        "Elsewhere/secret",
    };
    for (const std::string& path : escaping)
    {
        SCOPED_TRACE(path);
        // Cleared for each path, so the exact comparison below counts the lines of this path
        // alone.
        m_capture->Clear();
        EXPECT_EQ(m_store.LoadText(path), nullptr);
        EXPECT_EQ(m_store.LoadAudioClip(path), nullptr);
        EXPECT_EQ(m_store.LoadTexture(path), nullptr);
        auto text = m_store.LoadTextAsync(path);
        auto clip = m_store.LoadAudioClipAsync(path);
        auto texture = m_store.LoadTextureAsync(path);
        // Settled before the log is compared, so that the three asynchronous refusals have been
        // logged by then.
        Settle();
        EXPECT_TRUE(text->IsDone() && clip->IsDone() && texture->IsDone());
        EXPECT_EQ(text->Asset(), nullptr);
        EXPECT_EQ(clip->Asset(), nullptr);
        EXPECT_EQ(texture->Asset(), nullptr);
        // Three direct loads and three requests make six refusals, each with the same line.
        // Comparing the whole list also rules out any other message.
        const std::vector<engine::LogLine> expected(
            6, engine::LogLine { engine::Severity::Warning, Refused(path) });
        EXPECT_EQ(m_capture->Lines(), expected);
    }

    m_capture->Clear();
    auto alias = m_store.LoadText("Languages/Alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->text, "{}");
    EXPECT_TRUE(m_capture->Lines().empty());
}

TEST_F(ResourceStoreTest, UndecodableFilesLoadNothingAndWarn)
{
    Sine("Good/whole.wav", AudioFileFormat::Wav);
    Sine("Good/whole.ogg", AudioFileFormat::OggVorbis);
    const std::vector<std::pair<std::string, std::string>> corrupt {
        { "Broken/noise.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk" },
        { "Broken/empty.flac", "" },
        { "Broken/words.ogg", "OggS is how it starts, but nothing follows" },
        { "Broken/text.png", "a picture in name only" },
        { "Broken/cut.png", "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR" },
    };
    for (const auto& [file, bytes] : corrupt)
    {
        Text(file, bytes);
    }
    for (const auto& [file, bytes] : corrupt)
    {
        SCOPED_TRACE(file);
        const std::string path = fs::path(file).replace_extension().string();
        // For "Broken/words.ogg" this is "Resource could not be decoded: Broken/words (words.ogg):
        // ". The decoder's reason follows and isn't fixed by the test.
        const std::string prefix =
            "Resource could not be decoded: " + path + " (" + fs::path(file).filename().string() + "): ";
        // The kind has to match the extension: asking for a sound where only a PNG lies would be a
        // silent miss rather than a decode failure.
        const bool isPicture = fs::path(file).extension() == ".png";
        m_capture->Clear();
        if (isPicture)
        {
            EXPECT_EQ(m_store.LoadTexture(path), nullptr);
            auto request = m_store.LoadTextureAsync(path);
            Settle();
            EXPECT_TRUE(request->IsDone());
            EXPECT_EQ(request->Asset(), nullptr);
        }
        else
        {
            EXPECT_EQ(m_store.LoadAudioClip(path), nullptr);
            auto request = m_store.LoadAudioClipAsync(path);
            Settle();
            EXPECT_TRUE(request->IsDone());
            EXPECT_EQ(request->Asset(), nullptr);
        }
        // One line from the direct load and one from the request. A failure isn't remembered, so
        // the second load tries again and reports again.
        EXPECT_EQ(m_capture->Lines().size(), 2u);
        const auto warnings = LinesStartingWith(*m_capture, prefix);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_GT(warnings[0].size(), prefix.size()) << "the reason is given";
    }
}

// A FLAC file of its 42-byte header alone: the stream information block claiming `frames` frames
// of 16-bit mono at 44.1 kHz, and no audio after it.
std::string FlacHeaderOnly(std::uint64_t frames)
{
    // The parts add up to the 42 bytes: 4 of marker, 4 of block header, then 34 of stream
    // information as 4 + 6 + 8 + 16.
    std::string bytes = "fLaC";
    bytes += std::string("\x80\x00\x00\x22", 4); // the last metadata block, stream info, 34 bytes
    bytes += std::string("\x10\x00\x10\x00", 4); // block sizes 4096..4096
    bytes += std::string(6, '\0');               // frame sizes unknown
    // Eight bytes hold four fields: 20 bits of sample rate, 3 of channels less one (0 for mono), 5
    // of bits per sample less one (15 for 16), and 36 of frame count. A count of 2^36 or more
    // would spill into the bits-per-sample field.
    const std::uint64_t packed = (std::uint64_t { 44100 } << 44) | (std::uint64_t { 15 } << 36) | frames;
    // FLAC stores numbers with the high byte first. For 2^30 frames the packed value
    // 0x0AC440F040000000 is written as 0A C4 40 F0 40 00 00 00.
    for (int shift = 56; shift >= 0; shift -= 8)
    {
        bytes += static_cast<char>((packed >> shift) & 0xFF);
    }
    bytes += std::string(16, '\0'); // no checksum
    return bytes;
}

// Headers that ask for gigabytes once aborted the process on a loader thread, or took gigabytes
// for seconds before the decode failed: each is refused before memory is taken, on every road
// (at once, on a worker, in a preload), with one line and no asset.
TEST_F(ResourceStoreTest, HeadersClaimingMoreThanTheCapsAreRefusedBeforeMemoryIsTaken)
{
    // 2^36 - 1 = 68719476735 is the largest count the field can hold. The file below claims 2^30 =
    // 1073741824; both exceed the cap of 33554432, which is 2^25.
    const std::string flac36 = FlacHeaderOnly((std::uint64_t { 1 } << 36) - 1);
    ASSERT_EQ(flac36.size(), 42u);
    Text("Huge/frames36.flac", flac36);
    Text("Huge/frames30.flac", FlacHeaderOnly(std::uint64_t { 1 } << 30));
    // 16384 x 16384 one-bit grey pixels, all black: about 32 KB on disk, a gigabyte as RGBA.
    engine::testing::PngPicture picture;
    // 16384 * 16384 is 268435456 pixels, sixteen times the cap of 16777216, and four bytes for
    // each would make 1 GiB.
    picture.width = picture.height = 16384;
    picture.layout = engine::testing::PngLayout::Grey;
    picture.bitDepth = 1;
    // One bit per pixel packs a row into 2048 bytes, so the rows take 32 MiB here before
    // compression.
    picture.rows.assign(16384, std::vector<std::uint8_t>(16384 / 8, 0));
    ASSERT_TRUE(engine::testing::WritePng(m_content / "Huge/side16384.png", picture).IsOk());
    // Frees those 32 MiB once the file is written, before the loads begin.
    picture.rows.clear();
    EXPECT_LT(fs::file_size(m_content / "Huge/side16384.png"), 64u * 1024);

    struct Case
    {
        std::string path;
        std::string file;
        bool isPicture;
        // Compared to the letter, numbers included, so a changed cap or wording in the store shows
        // up here.
        std::string reason;
    };
    const std::vector<Case> cases {
        { "Huge/frames36", "frames36.flac", false,
          "the header claims 68719476735 frames of 1 channels, over the cap of 33554432 samples" },
        { "Huge/frames30", "frames30.flac", false,
          "the header claims 1073741824 frames of 1 channels, over the cap of 33554432 samples" },
        { "Huge/side16384", "side16384.png", true,
          "the header claims 16384 x 16384 pixels, over the cap of 16777216" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string line =
            "Resource could not be decoded: " + c.path + " (" + c.file + "): " + c.reason;
        m_capture->Clear();
        // Preload takes the sounds first and the pictures second; the path goes into the list of
        // its kind and the other stays empty.
        m_store.Preload(c.isPicture ? std::vector<std::string> {} : std::vector<std::string> { c.path },
                        c.isPicture ? std::vector<std::string> { c.path } : std::vector<std::string> {});
        EXPECT_TRUE(m_capture->Lines().empty()) << "a preload leaves the line to the load after it";
        if (c.isPicture)
        {
            EXPECT_EQ(m_store.LoadTexture(c.path), nullptr);
            auto request = m_store.LoadTextureAsync(c.path);
            Settle();
            EXPECT_TRUE(request->IsDone());
            EXPECT_EQ(request->Asset(), nullptr);
        }
        else
        {
            EXPECT_EQ(m_store.LoadAudioClip(c.path), nullptr);
            auto request = m_store.LoadAudioClipAsync(c.path);
            Settle();
            EXPECT_TRUE(request->IsDone());
            EXPECT_EQ(request->Asset(), nullptr);
        }
        // Two equal lines, from the direct load and the request. The preload before them neither
        // logged the failure nor silenced it for the loads that follow.
        EXPECT_EQ(m_capture->Lines(), (std::vector<engine::LogLine> { { engine::Severity::Warning, line },
                                                                      { engine::Severity::Warning, line } }));
    }
}

TEST_F(ResourceStoreTest, TruncatedSoundKeepsWhatCouldBeRead)
{
    // A file cut short is still a sound: what it holds plays, as the header-only view would not.
    Sine("Cut/page.wav", AudioFileFormat::Wav, { 1.0f, 8000, 1, 440.0f, 0.5f });
    const fs::path file = m_content / "Cut/page.wav";
    // Keeps the 44-byte header and 1000 samples of two bytes each. The header still claims the
    // 8000 samples of a full second, so the count of 1000 must come from the data that is there.
    fs::resize_file(file, 44 + 2 * 1000);
    auto clip = m_store.LoadAudioClip("Cut/page");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleCount(), 1000u);
    // The last sample kept, at index 999, still lies on the sine, so the end of the clip is sound
    // and not filler.
    EXPECT_NEAR(clip->samples[999], engine::testing::SineSample({ 1.0f, 8000, 1, 440.0f, 0.5f }, 999), 1e-4f);
}

// Stands apart from the fixture, which would create the content folder. The capture is attached
// first because the warning comes from the store's constructor.
TEST(ResourceStoreFolderTest, MissingContentFolderWarnsOnceAndLoadsNothing)
{
    auto capture = std::make_shared<engine::CaptureSink>();
    auto attached = engine::Log::Attach(capture);
    engine::testing::TempFolder root("resources");
    engine::ResourceStore store(root / "no-content");
    EXPECT_EQ(capture->Texts(),
              std::vector<std::string> { "Content folder not found: " + (root / "no-content").string() });
    EXPECT_EQ(store.LoadText("Languages/English"), nullptr);
    auto request = store.LoadTextureAsync("Learning/English/Pirate/Crew/2/Image/01");
    store.WaitForWorkersForTesting();
    store.Poll();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), nullptr);
    // Still the single line from construction: loads from a missing folder fail silently, like
    // ordinary misses.
    EXPECT_EQ(capture->Lines().size(), 1u);
}

TEST(ResourceStoreFolderTest, ContentFolderReachedThroughASymlinkStillServes)
{
    engine::testing::TempFolder root("resources");
    ASSERT_TRUE(engine::testing::WriteBytes(root / "real/Languages/English.json", "{}").IsOk());
    fs::create_directory_symlink(root / "real", root / "content");
    // The trailing slash is deliberate, another spelling of the same folder that has to resolve
    // alike.
    engine::ResourceStore store(root / "content/");
    // The store reports the link's target. Files resolve to places under "real", so measured
    // against the unresolved link they would appear to lie outside.
    EXPECT_EQ(store.ContentFolder(), fs::canonical(root / "real"));
    auto text = store.LoadText("Languages/English");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "{}");
}

TEST(ResourceStoreFolderTest, StoreGoneWithLoadsInFlightLetsGoOfThem)
{
    engine::testing::TempFolder root("resources");
    for (int page = 1; page <= 6; ++page)
    {
        ASSERT_TRUE(engine::testing::WriteSineAudio(root / ("Audio/0" + std::to_string(page) + ".wav"),
                                                    AudioFileFormat::Wav)
                        .IsOk());
    }
    // Declared outside the block so that the requests outlive the store, which is destroyed at the
    // closing brace with nothing waited for or polled.
    std::vector<std::shared_ptr<engine::AudioClipRequest>> requests;
    {
        engine::ResourceStore store(root.Path());
        for (int page = 1; page <= 6; ++page)
        {
            requests.push_back(store.LoadAudioClipAsync("Audio/0" + std::to_string(page)));
        }
    }
    // Whatever was queued, running or finished, nothing of the store holds a request any more.
    for (const auto& request : requests)
    {
        // The one reference left is the vector's own, as the loop variable is a reference and adds
        // none. The asset is null because Poll never ran, even if a worker had finished decoding.
        EXPECT_EQ(request.use_count(), 1);
        EXPECT_EQ(request->Asset(), nullptr);
    }
}

} // namespace

namespace {

TEST_F(ResourceStoreTest, APreloadDecodesSideBySideAndLeavesFailuresToTheLoadsThatFollow)
{
    ASSERT_TRUE(engine::testing::WriteExercise(m_content / "Ex", 12, AudioFileFormat::Wav, 64, 16).IsOk());
    std::vector<std::string> audio;
    std::vector<std::string> images;
    for (int page = 1; page <= 12; ++page)
    {
        audio.push_back("Ex/Audio/" + engine::testing::PageFileName(page));
        images.push_back("Ex/Image/" + engine::testing::PageFileName(page));
    }
    // Loaded ahead of the preload, so the pointer comparison further down can tell whether the
    // preload replaced a kept asset.
    auto keptBefore = m_store.LoadTexture("Ex/Image/01");
    // Three kinds of failure join the good pages: a file that can't be decoded, a path that leads
    // outside, and a sound that doesn't exist.
    Text("Ex/Image/13.png", "not a picture");
    images.push_back("Ex/Image/13");
    images.push_back("../outside/Image/14");
    audio.push_back("Ex/Audio/missing");

    m_store.Preload(audio, images);
    EXPECT_TRUE(m_capture->Lines().empty()) << "the preload reports nothing itself";

    // What was decoded is kept: the files may go, the loads still find their assets.
    fs::remove_all(m_content / "Ex/Audio");
    // All sounds are gone now, but of the pictures only page 02, which is therefore the one that
    // proves pictures are kept.
    fs::remove_all(m_content / "Ex/Image/02.png");
    // Stops at 12 because the entries after the good pages are the failing ones.
    for (size_t i = 0; i < 12; ++i)
    {
        ASSERT_NE(m_store.LoadAudioClip(audio[i]), nullptr) << audio[i];
        ASSERT_NE(m_store.LoadTexture(images[i]), nullptr) << images[i];
    }
    EXPECT_EQ(m_store.LoadTexture("Ex/Image/01"), keptBefore) << "a kept asset is not decoded again";

    // The failures are found and reported once, by the loads, as without a preload.
    EXPECT_EQ(m_store.LoadTexture("Ex/Image/13"), nullptr);
    EXPECT_EQ(m_store.LoadTexture("../outside/Image/14"), nullptr);
    EXPECT_EQ(m_store.LoadAudioClip("Ex/Audio/missing"), nullptr);
    // Matched by its beginning, since the decoder's own reason ends the line.
    EXPECT_EQ(LinesStartingWith(*m_capture, "Resource could not be decoded: Ex/Image/13").size(), 1u);
    EXPECT_EQ(LinesStartingWith(*m_capture, Refused("../outside/Image/14")).size(), 1u);
    // Three failures but two lines: the undecodable picture and the refused path are reported,
    // while the missing sound is silent.
    EXPECT_EQ(m_capture->Lines().size(), 2u);
}

} // namespace
