/*
 * Turns a label's string into styled runs in one left-to-right pass. Parser holds the current
 * style and a stack of open tags; a tag only changes that state, and the style shows up in the
 * output when the next character is appended. A tag that cannot be read falls back to plain text,
 * starting with its '<'. Run moves the finished runs out, so each call gets a fresh Parser.
 */
#include "platform/render/RichText.h"

#include <charconv>

namespace engine {
namespace {

struct StyleState
{
    bool bold { false };
    bool italic { false };
    std::optional<Color> color;
    int size { 0 };
};

enum class TagKind
{
    Bold,
    Italic,
    Color,
    Size,
};

// Holds the whole style from before the tag, though Close restores just the field that belongs to
// `kind`.
struct OpenTag
{
    TagKind kind;
    StyleState before;
};

// Matching is exact and case-sensitive: "Red" finds nothing, so its tag ends up as text.
std::optional<Color> NamedColor(std::string_view name)
{
    struct Named
    {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        { "red", { 1, 0, 0, 1 } },         { "green", { 0, 0.5f, 0, 1 } },
        { "blue", { 0, 0, 1, 1 } },        { "white", { 1, 1, 1, 1 } },
        { "black", { 0, 0, 0, 1 } },       { "yellow", { 1, 0.92f, 0.016f, 1 } },
        { "orange", { 1, 0.647f, 0, 1 } }, { "grey", { 0.5f, 0.5f, 0.5f, 1 } },
    };
    for (const auto& named : kNames)
    {
        if (named.name == name)
        {
            return named.color;
        }
    }
    return std::nullopt;
}

class Parser
{
public:
    explicit Parser(bool rich) : m_rich(rich) {}

    std::vector<TextRun> Run(std::string_view text)
    {
        size_t i = 0;
        while (i < text.size())
        {
            char c = text[i];
            if (c == '\n')
            {
                Break();
                ++i;
                continue;
            }
            if (m_rich && c == '<')
            {
                // The nearest '>' ends the candidate. In "1 < 2 <b>x" the first '<' yields " 2
                // <b", which is refused; just that '<' is appended and the scan moves on one
                // character, so the real <b> is still found.
                size_t close = text.find('>', i);
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1)))
                {
                    i = close + 1;
                    continue;
                }
            }
            Append(c);
            ++i;
        }
        return std::move(m_runs);
    }

private:
    bool ApplyTag(std::string_view tag)
    {
        if (tag == "br")
        {
            Break();
            return true;
        }
        if (!tag.empty() && tag.front() == '/')
        {
            return Close(tag.substr(1));
        }
        if (tag == "b")
        {
            Open(TagKind::Bold).bold = true;
            return true;
        }
        if (tag == "i")
        {
            Open(TagKind::Italic).italic = true;
            return true;
        }
        if (tag.starts_with("color="))
        {
            std::string_view value = tag.substr(6);
            // The length check keeps a lone quote from counting as both the opening and the
            // closing one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            {
                value = value.substr(1, value.size() - 2);
            }
            std::optional<Color> color = value.starts_with('#') ? Color::FromHex(value) : NamedColor(value);
            // Refused before Open, so a bad value leaves no stack entry for a later closing tag to
            // match.
            if (!color)
            {
                return false;
            }
            Open(TagKind::Color).color = color;
            return true;
        }
        if (tag.starts_with("size="))
        {
            std::string_view value = tag.substr(5);
            int size = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            // from_chars stops at the first character that is not part of the number, so "12px"
            // gives 12 but leaves `end` short and is refused. Zero is refused because it means "no
            // override" in a run.
            if (error != std::errc() || end != value.data() + value.size() || size <= 0)
            {
                return false;
            }
            Open(TagKind::Size).size = size;
            return true;
        }
        return false;
    }

    // Saves the style first, then hands out the live state for the caller to change one field.
    StyleState& Open(TagKind kind)
    {
        m_open.push_back(OpenTag { kind, m_state });
        return m_state;
    }

    bool Close(std::string_view name)
    {
        TagKind kind;
        if (name == "b")
        {
            kind = TagKind::Bold;
        } else if (name == "i")
        {
            kind = TagKind::Italic;
        } else if (name == "color")
        {
            kind = TagKind::Color;
        } else if (name == "size")
        {
            kind = TagKind::Size;
        } else
        {
            return false;
        }
        // Searches from the innermost tag outwards. In "<b><i>x</b>y" the </b> skips the italic
        // entry, and "y" stays italic.
        for (size_t i = m_open.size(); i-- > 0;)
        {
            if (m_open[i].kind != kind)
            {
                continue;
            }
            // Only this tag's own setting is undone; tags opened inside it keep theirs.
            const StyleState& before = m_open[i].before;
            switch (kind)
            {
            case TagKind::Bold:
                m_state.bold = before.bold;
                break;
            case TagKind::Italic:
                m_state.italic = before.italic;
                break;
            case TagKind::Color:
                m_state.color = before.color;
                break;
            case TagKind::Size:
                m_state.size = before.size;
                break;
            }
            // Entries above this one are of other kinds, so the outdated value of this kind in
            // their snapshots is never read.
            m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    void Append(char c)
    {
        // Styles are compared here and not when tags are read, so "a<b></b>c" stays one run, "ac".
        if (m_runs.empty() || m_runs.back().lineBreak || !SameStyle(m_runs.back()))
        {
            TextRun run;
            run.bold = m_state.bold;
            run.italic = m_state.italic;
            run.color = m_state.color;
            run.size = m_state.size;
            m_runs.push_back(std::move(run));
        }
        m_runs.back().text.push_back(c);
    }

    // Breaks are not merged: "a\n\nb" gives four runs, two of them breaks.
    void Break() { m_runs.push_back(TextRun { .lineBreak = true }); }

    bool SameStyle(const TextRun& run) const
    {
        return run.bold == m_state.bold && run.italic == m_state.italic && run.color == m_state.color &&
               run.size == m_state.size;
    }

    bool m_rich;
    StyleState m_state;
    std::vector<OpenTag> m_open;
    std::vector<TextRun> m_runs;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool rich)
{
    return Parser(rich).Run(text);
}

} // namespace engine
