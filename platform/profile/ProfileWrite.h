// Putting a profile file's new text in place without changing who owns it or who may
// read and write it. Where it is safe (the file is ours, a plain file with one name and
// no access list, in a folder we may write), a new file is written beside it and renamed
// over it, so a reader or a crash sees the old text or the new. Elsewhere the text is
// written into the file itself; see WriteInPlace for what a crash leaves then.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile/ProfileTarget.h"

namespace zp::profile {

enum class WriteResult {
    Written,
    Failed,
    Moved,  // the file changed under us (created or replaced meanwhile): start again
};

// Whether the existing file may be replaced by rename without losing anything of it.
bool CanReplaceByRename(const WriteTarget& target);

// Gives target the text that edit makes of its present text. edit returns nullopt to
// refuse. The caller holds the file's lock.
WriteResult WriteProfileTarget(const WriteTarget& target,
                               const std::function<std::optional<std::string>(const std::string&)>& edit);

// The bytes written over the old text of oldSize bytes before the file is cut to the new
// length: the new text, padded with line ends so that the file reads as the new text even
// if the writer dies before the cut.
std::string InPlaceImage(std::string_view newText, std::size_t oldSize);

}  // namespace zp::profile
