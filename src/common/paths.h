// Folders, copies and path parts for development work. Slash and backslash both separate folders.
#pragma once

#include <cstdint>

#include "common/files.h"

namespace tesmark {

// The values of makeDirectories' folderMode. Any other creates the path as one folder, without parents.
enum FolderMode : int32_t {
    foldersAboveFile = 1,  // every folder before the last component
    foldersOfPath = 2,     // the last component as well
};

// Folders that cannot be created are passed over.
void makeDirectories(const char* path, int32_t folderMode);

// When createFolders is exactly 1, the folders above the file are created first.
File fopenWithDirs(const char* path, const char* mode, int32_t createFolders);

// Creates the destination's folders. Gives the bytes copied (at most INT32_MAX is reported), or -1 when
// anything fails or both paths name one file.
int32_t copyFile(const char* destination, const char* source);

// The path parts share one buffer of 512 bytes: each call overwrites the previous result, which may be
// its argument. A part that does not fit gives the empty text. An extension is the last four characters.

// What precedes the last backslash or platform separator.
const char* getDirectoryPart(const char* path);
const char* getFileNamePart(const char* path, int32_t keepExtension);
const char* removeExtension(const char* path);
const char* removeExtensionTwin(const char* path);

}  // namespace tesmark
