#pragma once

#include <string>

// The program's HTML page templates (Shift-JIS), by resource id: 812 and 813 the ruby's result and
// message pages, 859 and 863 the back translation's, 865 and 866 the first pages of the two tabs.
// Sets out and answers 1; 0 (out untouched) for an id the program does not have.
int LoadHtmlResource(std::string& out, int id);
