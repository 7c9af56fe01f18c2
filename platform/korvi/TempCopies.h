// The copies that a safe replacement writes beside the file it replaces, ".NAME.tmp-XXXXXX" (six
// letters or digits), and the removal of those that a save never finished.
//
// A save that is killed, or whose machine stops, leaves its copy behind, and nothing else would
// ever remove it. So each copy carries an open-file-description lock (fcntl F_OFD_SETLK, write
// lock, the writer range of FileLocks.h) from the moment it is made until it is removed, or, once
// renamed into place, as the file's writer lock for as long as its stream holds it: the lock goes
// with the descriptor, so the system drops it when the writer dies, however it dies. A copy whose
// lock can be taken belongs to no running save, in this process or another, and goes. On a file
// system without such locks nothing is marked and nothing removed.
//
// A folder is read once while files of this process are open, not at every open, save and close
// of a file in it: from then on the system tells what names come and go there (see RemoveStale).
#pragma once

#include <string>

namespace korvi::copies {

// Makes a new copy beside `target8` (UTF-8), open for reading and writing and marked as written;
// its path goes to `path8`. Returns the descriptor, or -1 with errno set.
int Make(const std::string& target8, std::string& path8);

// Removes every copy of `target8` that no running save writes. Only names of exactly the copies'
// pattern for that file are looked at, and only regular files that nothing else links are
// removed; symbolic links are never followed. Best effort: whatever cannot be checked stays.
void RemoveStale(const std::string& target8) noexcept;

// No file of this process is open any more: the folders that RemoveStale follows to read them only
// once are forgotten, and the descriptor their changes are told through is closed.
void ForgetFolders() noexcept;

} // namespace korvi::copies
