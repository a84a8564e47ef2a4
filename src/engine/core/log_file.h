#pragma once
// Sends the engine log to "log.txt" in the data folder. The program opens it when it switches
// the log on; the log itself appends to it.

#include "engine/core/files.h"

#include <string>

namespace engine {

class LogFile {
public:
    static std::string Path();  // <data folder>/log.txt

    // Checks that the file can be appended to, then hands it to the log.
    static FileResult Open();
    static void Close();
};

}  // namespace engine
