// A build without windows shows no registration dialog.
#include "wordenrol/Wordenrol.h"

int CreateDicRegDlgJE_2(void*, CengineWorker*, const std::string&, const std::string&, int) { return -1; }
