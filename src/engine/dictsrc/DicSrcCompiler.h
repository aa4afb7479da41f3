#pragma once

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

// The checking compiler: reads dictionary entries written with "/" code lists
// («*かく/V/K5/ +1が 2を =1 write/V/ 2»), or word lists of headword and translation, checks every
// headword, pattern and translation, logs each problem through DicSrcChecker and hands every entry,
// built in a parse area, to a report function that stores it. An error abandons its entry only:
// the run goes on with the next one.

class DicSrcChecker;
class JDBase;
class JDFile;
struct DicSrcArea;

// Filled for the report after every entry. The re-check fills records read, translations, records
// read, the source's entry count, errors and warnings.
struct DicSrcStats {
    int entries = 0;
    int translations = 0;
    int line = 0;
    int totalLines = 0;
    int errors = 0;
    int warnings = 0;
};

// Told of every entry: failed is set when the entry was refused (it is then not to be stored).
// A nonzero answer stops the run.
using DicSrcReport = std::function<int(DicSrcArea* area, const DicSrcStats& stats, bool failed, DicSrcChecker& checker)>;
using DicSrcProgress = std::function<int(const DicSrcStats& stats)>;

// Compiles a source file in the entry form. dictionary, when given, is the one whose stored
// entries of each headword are merged into the entry before it is reported. 0, or -3001 when the
// report asked to stop; -1001 for a null file or area.
int dicsrc_compile_source(const std::string& sourceName, std::FILE* file, std::ostream* log, JDBase* dictionary,
                          DicSrcArea* area, const DicSrcReport& report, DicSrcStats* stats);
// Compiles a word list of "headword<TAB>translation" lines (comma-separated with comma set).
int dicsrc_compile_word_list(const std::string& sourceName, std::FILE* file, bool comma, std::ostream* log,
                             JDBase* dictionary, DicSrcArea* area, const DicSrcReport& report, DicSrcStats* stats);
// Checks every entry of source again as if it were parsed and stores it into target, merged with
// the target's entries of the same headword (replace mode for the run). 0, -3001 when progress
// asked to stop, -1000 when the parse areas cannot be made.
int dicsrc_recheck_merge(const std::string& sourceName, JDFile& source, JDFile& target, std::ostream* log,
                         const DicSrcProgress& progress, DicSrcStats* stats);

// Compiles one registration line («*かく/V/ +1が 2を =1 write/V/ 2») into area, merged with the
// entries dictionary holds under its headword: 1 an entry, 0 nothing (a blank or comment line), 2
// its translation is stored already, -1 the line does not compile.
int dicsrc_compile_line(const std::string& line, JDBase* dictionary, DicSrcArea* area);

// The report of a compile into a dictionary: stores every accepted entry (dicsrc_store_entries) and
// answers what progress answers (0 without one). A refused store counts as an error of the log.
DicSrcReport dicsrc_store_report(JDFile* target, DicSrcProgress progress);
