/*
 * Decides whether a typed computer name may be kept, and which message refuses it otherwise.
 * CheckName trims the text, then tests it in a fixed order and stops at the first refusal, so that
 * order decides which message appears. Names are decoded from UTF-8 and upper-cased before
 * comparison, so case never makes two names differ. Nothing here keeps state between calls.
 */
#include "view/NameRules.h"

#include <QList>
#include <QString>

#include "model/ComputerName.h"
#include "res/strings/StringTable.h"

namespace zp::view {

namespace {

QString Upper(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())).toUpper(); }

bool HasLetterOrDigit(std::string_view text) {
    const QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Whole code points are needed: a letter beyond U+FFFF takes two QChars, and neither half
    // classifies as a letter.
    for (const char32_t c : decoded.toUcs4()) {
        if (QChar::isLetterOrNumber(c)) return true;
    }
    return false;
}

}  // namespace

// The marks go with the letters: many scripts cannot write a word without them.
bool IsNameCharacter(char32_t character) {
    if (character == U' ' || character == U'\b') return true;
    return QChar::isLetterOrNumber(character) || QChar::isMark(character);
}

std::string_view TrimSpaces(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = name.find_last_not_of(' ');
    // For "  PC 1 " first is 2 and last is 5, giving 4 bytes, "PC 1". The result points into the
    // caller's buffer.
    return name.substr(first, last - first + 1);
}

NameCheck CheckName(std::string_view text, std::int32_t pcIndex, const std::array<std::string_view, 4>& names,
                    bool belowTop) {
    NameCheck check;
    check.text = std::string(text);
    // Only truly empty text stops here; a box holding just spaces is trimmed to nothing and falls
    // to the later tests.
    if (text.empty()) {
        check.refusal = zp::res::kIdsEnterValidName;
        return check;
    }
    check.text = std::string(TrimSpaces(text));
    const QString upper = Upper(check.text);
    const std::string_view current = pcIndex >= 0 && pcIndex < 4 ? names[pcIndex] : std::string_view();
    // A computer already labelled "HOST PC" may keep that label.
    if (upper != Upper(current) && upper == QLatin1String(kHostPCName.data(), kHostPCName.size())) {
        check.refusal = zp::res::kIdsEnterOtherName;
        return check;
    }
    if (belowTop && upper == QLatin1String(kHubName.data(), kHubName.size())) {
        check.refusal = zp::res::kIdsEnterOtherName;
        return check;
    }
    for (std::int32_t other = 0; other < 4; ++other) {
        if (other != pcIndex && Upper(names[other]) == upper) {
            check.refusal = zp::res::kIdsNameExists;
            return check;
        }
    }
    if (!HasLetterOrDigit(check.text)) check.refusal = zp::res::kIdsEnterProperName;
    return check;
}

}  // namespace zp::view
