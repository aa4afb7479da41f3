#pragma once

#include <string>
#include <vector>

#include "script/PluvoCmd.h"

namespace Kelmora {

// Compiles the text script at path into table (the commands, then one end record) and writes the
// compile listing when listing is not empty. Returns 0; -1 when the script cannot be opened or a
// jump names no label; otherwise the number of line reads done so far plus one for a wrong command
// line. The error text goes to the script engine's error buffer. On failure the table is left
// empty.
int PluvoParseScript(const std::string& path, std::vector<PluvoCmd>& table, const std::string& listing);

// Parses one command line into cmd. Returns 0, or -1 with the error text set. With a null block
// counter every block label uses the number 0.
int PluvoParseCommand(const char* line, PluvoCmd& cmd, int* blocks);

// Writes the compile listing of table (one line per record); an empty path writes nothing.
void PluvoWriteListing(const std::string& path, const std::vector<PluvoCmd>& table);

}  // namespace Kelmora
