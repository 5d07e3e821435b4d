#pragma once
// Whether an entry window is keying a new record or replacing one it reopened. The window holds
// it; the Save button's caption ("&Save" / "&Update") only shows it.

namespace hv {
enum class EntryMode { New, Update };
}  // namespace hv
