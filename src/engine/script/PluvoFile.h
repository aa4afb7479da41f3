#pragma once

#include <string>
#include <vector>

#include "script/PluvoCmd.h"

namespace Kelmora {

// Compiled script files ("QVRK"): the record table with its compiled programs, big-endian, the
// programs and replacement texts scrambled. Label names are not stored, only resolved indices.

// True when the file opens and starts with the magic "QVRK".
bool PluvoFileIsCompiled(const std::string& path);

// Writes the table up to its first end record. Returns 0, or -1 when the file cannot be created or
// written, or a program or text is too long for the format.
int PluvoFileWrite(const std::string& path, const std::vector<PluvoCmd>& table);

// Reads a compiled script into table. False when the file cannot be opened (error stays empty) or
// when it is truncated or damaged (error says so); the table is then left empty.
bool PluvoFileRead(const std::string& path, std::vector<PluvoCmd>& table, std::string& error);

}  // namespace Kelmora
