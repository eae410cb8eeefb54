#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Files in the game's own folders, which another program may have planted links in: a file is
// opened through its folder without following a symbolic link, and a link found in its place is
// refused with one line on stderr and left alone.

// The whole of `file` when it is a regular file of at most `maxBytes`; otherwise nothing, and
// `error` says why.
std::optional<std::string> readFolderFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

// Writes `text` to "<file>.part" beside `file` (readable by its owner alone), makes it durable and
// renames it over `file`, so that a crash leaves the old file or the new one. False with `error`
// when the disk refuses or either name holds a link.
bool writeFolderFile(const std::filesystem::path& file, const std::string& text, std::string& error);

// Opens "<file>.part" for writing, emptied, in the same way; -1 with `error` when it cannot.
int openPartFile(const std::filesystem::path& file, std::string& error);
// Makes the written part file durable, closes it and renames it over `file`.
bool commitPartFile(int fd, const std::filesystem::path& file, std::string& error);

}  // namespace engine
