#pragma once

#include "platform/runtime/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

// File operations that the stores of src/platform share so that a crash or a bad file never costs
// data: writes that are on disk when they return, and a way to set a damaged file aside without
// ever replacing an earlier one.
namespace engine::durable {

enum class ExistingFile
{
    Replace, // the new content takes the place of the old in one step
    Keep,    // the write fails when the path already exists, and the old file stays as it was
};

// Writes `bytes` to a temporary file beside `path` created with `mode`, flushes it to disk, moves it
// to `path` and flushes the directory, so `path` holds either its old or its whole new content.
// Error texts name the path and the system error, never the bytes.
Status WriteFile(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
                 ExistingFile existing);

// Renames `path` to "<path>.corrupt-<n>" with the first n from 1 whose name and companion names are
// all free, and each existing "<path><suffix>" of `companionSuffixes` to "<path>.corrupt-<n><suffix>";
// the directory is flushed afterwards. Returns the new name of `path`.
Result<std::string> MoveAside(const std::string& path, std::span<const std::string_view> companionSuffixes);

// Flushes the directory that holds `path`, making a creation or rename in it durable.
Status SyncParentDirectory(const std::string& path);

// The system's text for the current errno, for error texts.
std::string LastErrorText();

} // namespace engine::durable
