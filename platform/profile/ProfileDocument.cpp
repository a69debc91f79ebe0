/*
 * Holds an INI-style text as a list of lines, each with its own line end, and changes only the
 * lines an edit touches, so that comments, spacing and mixed line ends elsewhere survive.
 * FindSection gives a range of line indices and FindKey searches inside it; the first match wins,
 * and names compare without outer blanks or ASCII case. Inserting or erasing lines shifts the
 * indices, so each edit looks them up anew.
 */
#include "platform/profile/ProfileDocument.h"

#include <algorithm>
#include <initializer_list>

namespace zp::profile {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

bool IsComment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// The name of a [section] line, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    std::size_t close = t.find(']');
    // Without a closing bracket the rest of the line is the name, and text behind the first
    // bracket is ignored: "[A" and "[ A ] x" both give "A".
    return Trim(close == std::string_view::npos ? t : t.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Only the first '=' splits, so " a = b=c " gives the key "a" and the value "b=c". Both views
// point into line, whose characters must outlive them.
std::optional<KeyLine> KeyOf(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || IsComment(t) || t.front() == '[') return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Pieces appended one by one into a string sized once: GCC 12 at -O3 warns falsely
// (-Wrestrict) about "literal" + std::string chains.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text.append(part);
    return text;
}

// Strips one pair of equal quotes; the size test keeps a lone quote from counting as both ends.
// Only Get calls this, so the stored line keeps its quotes.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view text) {
    std::size_t crlf = text.find("\r\n");
    std::size_t lf = text.find('\n');
    // The first line end in the text sets the style for ends added later. In "a\r\nb\n" crlf is 1
    // and lf 2, so it is CRLF; in "a\nb\r\n" lf is 1 and crlf 3, and the default stands.
    if (crlf != std::string_view::npos && crlf < lf) lineEnd_ = "\r\n";
    // Empty text counts as ended, so that Text() closes the last line of a document built from
    // nothing.
    endsWithLineEnd_ = text.empty() || text.back() == '\n';
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        std::string_view end;
        if (nl != std::string_view::npos) {
            end = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                end = "\r\n";
            }
        }
        // Only a last line without a line feed gets an empty end: "a\nb" gives two lines, the
        // second with none, while "a\n" gives one line and no empty one after it.
        lines_.push_back(Line{std::string(line), std::string(end)});
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

std::optional<ProfileDocument::Range> ProfileDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionOf(lines_[i].text);
        if (!name || !SameName(*name, section)) continue;
        // The section runs up to the next header of whatever name, or to the end of the document;
        // end itself is excluded.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionOf(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileDocument::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        auto kv = KeyOf(lines_[i].text);
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileDocument::Get(std::string_view section, std::string_view key) const {
    auto range = FindSection(section);
    if (!range) return std::nullopt;
    auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    // KeyOf cannot fail here, because FindKey chose this line by a successful KeyOf.
    return std::string(Unquote(KeyOf(lines_[*line].text)->value));
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        if (auto name = SectionOf(line.text)) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (auto range = FindSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (auto kv = KeyOf(lines_[i].text)) names.emplace_back(kv->key);
        }
    }
    return names;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = Joined({Trim(key), "=", value});
    auto range = FindSection(section);
    if (!range) {
        lines_.push_back(NewLine(Joined({"[", Trim(section), "]"})));
        lines_.push_back(NewLine(std::move(line)));
        return;
    }
    if (auto existing = FindKey(*range, key)) {
        // The key keeps its spelling in the file; only the value changes.
        std::string& raw = lines_[*existing].text;
        // The '=' is certain to exist, since FindKey matched the line. " Key = old" set to "new"
        // becomes " Key =new". Joined builds a separate string first, which matters because its
        // first part views raw itself.
        raw = Joined({std::string_view(raw).substr(0, raw.find('=') + 1), value});
        return;
    }
    // After the section's last key, so trailing blank lines and comments stay in front
    // of the next section.
    std::size_t at = range->header + 1;
    // With the header at 0, keys at 1 and 2 and a blank line at 3, at ends as 3 and the new key
    // goes in front of the blank line. A section without keys takes it right behind the header.
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (KeyOf(lines_[i].text)) at = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), NewLine(std::move(line)));
}

void ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    auto range = FindSection(section);
    if (!range) return;
    // Removes the first match only; a later line with the same key in this section is then the one
    // Get finds.
    if (auto line = FindKey(*range, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
}

void ProfileDocument::RemoveSection(std::string_view section) {
    auto range = FindSection(section);
    if (!range) return;
    // Takes the header and everything up to the next one, comments and blank lines included.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::string ProfileDocument::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        // A file that ended without a line end still does, whatever its last line now is.
        if (i + 1 == lines_.size() && !endsWithLineEnd_) break;
        // A line read without an end may no longer be the last; it takes the document's style
        // here, or the next line would run on from it.
        std::string_view end = lines_[i].end.empty() ? std::string_view(lineEnd_) : std::string_view(lines_[i].end);
        // A carriage return of the text itself must not merge into a plain line end.
        if (end == "\n" && !lines_[i].text.empty() && lines_[i].text.back() == '\r') end = "\r\n";
        text += end;
    }
    return text;
}

}  // namespace zp::profile
