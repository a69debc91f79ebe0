// The text of a profile file ([section] lines, key=value lines) held as its lines, so an
// edit changes only the line it is about and keeps everything else as it stood:
// other sections, other keys, comments and lines it cannot read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::profile {

class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string_view text);

    // Section and key names compare without regard to ASCII case and surrounding blanks.
    // The value is trimmed and loses one pair of enclosing quotes.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Replaces the key's line, or adds it at the end of its section, or adds the section
    // at the end of the text.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Text() const;

private:
    // [begin, end) of the first section of that name: its header line and its body.
    struct Range {
        std::size_t header;
        std::size_t end;
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    // Each line keeps its own end, so a file of mixed line ends is written back as it
    // stood; lines that are added take the end of the file's first line.
    struct Line {
        std::string text;  // without its end
        std::string end;   // "\n", "\r\n", or empty on a last line that had none
    };
    Line NewLine(std::string text) const { return Line{std::move(text), lineEnd_}; }

    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";
    bool endsWithLineEnd_ = true;
};

}  // namespace zp::profile
