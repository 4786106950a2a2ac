#pragma once

#include <string>

namespace standin {

// Folders as Windows names them to every program; each throws std::runtime_error when it
// cannot be found.
// The system's Program Files folder, the one "c:\Program Files" names, also to a 32-bit
// program on 64-bit Windows: %ProgramW6432% where it is set, else %ProgramFiles%.
std::wstring ProgramFilesFolder();
std::wstring TemporaryFolder(); // %TEMP%, as GetTempPathW finds it, without the last '\'
std::wstring OwnFolder();       // the folder this program's file lies in

// The instance "home" of the engine: "<ProgramFiles>\Database Engine\home".
std::wstring InstanceFolder();

} // namespace standin
