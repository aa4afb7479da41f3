/*
 * Pins the numbers behind the code names, so that a change in the schema cannot silently alter
 * what the engine compares. Two tables drive the first tests: kPairs goes from a name in a field
 * to its value and back, and kUnnamed lists numbers that must stay free. The later tests walk a
 * field's run of codes from its firstCode and check uniqueness, order and ranges, so they also
 * cover codes that neither table lists. Nothing here alters the registry after the fixture has
 * built it.
 */
#include "codes/JDCodeSchemaRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

// The internal values that the engine's stages compare codes against. Dictionary sources name
// codes by symbol and stored records carry code ids, but everything that reads an entry (the
// entry model, the labels, analysis and generation) compares the internal values below by
// number, so each of them must be exactly this value in the schema.

namespace {

// Gives each test a registry holding the static schema. The tests only read it, so there is
// nothing to undo afterwards; a test added here that registers codes or sets values would also
// need a TearDown, since the registry is shared by the whole process.
class CodeValues : public ::testing::Test {
protected:
    // Must run before any lookup. It also discards codes that other suites registered in the same
    // run: a leftover code with value 120 in JDF_FEAT, for instance, would be found by
    // jdcode_by_value like a static one.
    void SetUp() override { InitCodeRegistry(); }
};

// One row of the table: within field, the code called name must carry value. The field is part of
// the key because the same number means different things elsewhere: 16 is N in JDF_POS, S3 in
// JDF_IT and oneself in JDF_GINFO.
struct ValuePair {
    int field;
    const char* name;  // symbol, or the Japanese name of a code without one
    int value;
    // Only printed when a check fails, to show which stages compare the number and so have to
    // change with it.
    const char* usedBy;
};

// The code of field named name (by symbol or Japanese name); null when the field has none.
const JDCodeRecord* CodeOfField(int field, const std::string& name)
{
    // field must have a row, as the result is used unchecked. jdfield_row answers null for ids
    // such as 0 and 66, so pass a JDF_ constant.
    const JDFieldRow* row = jdfield_row(field);
    // Only the field's own run is searched, so a code of the right name that has moved to another
    // field counts as missing. A lookup by name alone would still find it there and hide the move.
    for (int id = row->firstCode; id < row->firstCode + row->codeCount; ++id) {
        // The result is the registry's own record rather than a copy, so callers must not free it.
        const JDCodeRecord* rec = jdcode_record(id);
        // Either name is enough, and the lowest id wins. An empty name must not be passed: a code
        // may lack a symbol or a Japanese name, and the first such code would then match.
        if (rec->symbol == name || rec->jname == name)
            return rec;
    }
    return nullptr;
}

// Several rows repeat a number inside one field, and a comparison by number cannot tell such
// variants apart: DNX and DX are both 46 in JDF_IT. Names without a symbol are written as
// Shift-JIS bytes with the readable text beside them; only the bytes are compared, so edit both
// together. A number changed here and in the schema, but not in the stages, would let the test
// pass while their comparisons miss.
const ValuePair kPairs[] = {
    {JDF_POS, "N", 16, "schema, analysis"},
    {JDF_POS, "V", 33, "schema, analysis"},
    {JDF_POS, "A", 34, "schema, analysis"},
    {JDF_POS, "AD", 35, "schema, analysis"},
    {JDF_POS, "D", 48, "schema, analysis"},
    {JDF_POS, "JSKAK", 511, "schema, analysis"},
    {JDF_POS, "JSTAI", 2559, "schema, analysis"},
    {JDF_POS, "JSSET", 1293, "schema, analysis"},
    {JDF_POS, "JSHO", 1549, "schema, analysis"},
    {JDF_POS, "JSHOTAI", 1797, "schema, analysis"},
    {JDF_POS, "JSF", 784, "schema, analysis"},
    {JDF_POS, "JSS", 2049, "schema, analysis"},
    {JDF_POS, "JO", 512, "schema, analysis"},
    {JDF_POS, "JD", 53248, "schema, analysis"},
    {JDF_POS, "PX", 177, "schema, analysis"},
    {JDF_POS, "SX", 178, "schema, analysis"},
    {JDF_POS, "SYM", 224, "schema, analysis"},
    {JDF_POS, "S", 127, "schema, analysis"},
    {JDF_POS, "SS", 126, "schema, analysis"},
    {JDF_POS, "METAWORD", 241, "schema, analysis"},
    {JDF_POS, "LOCT", 242, "schema, analysis"},
    {JDF_POS, "L", 243, "schema, analysis"},
    {JDF_IT, "OO", 0, "schema"},
    {JDF_IT, "UL", 1, "schema"},
    {JDF_IT, "ULCAN", 44, "schema"},
    {JDF_IT, "K5", 2, "schema"},
    {JDF_IT, "G5", 3, "schema"},
    {JDF_IT, "S5", 4, "schema"},
    {JDF_IT, "T5", 5, "schema"},
    {JDF_IT, "N5", 6, "schema"},
    {JDF_IT, "B5", 7, "schema"},
    {JDF_IT, "M5", 8, "schema"},
    {JDF_IT, "R5", 9, "schema"},
    {JDF_IT, "W5", 10, "schema"},
    {JDF_IT, "K1", 11, "schema"},
    {JDF_IT, "K2", 12, "schema"},
    {JDF_IT, "K3", 13, "schema"},
    {JDF_IT, "S1", 14, "schema"},
    {JDF_IT, "S2", 15, "schema"},
    {JDF_IT, "S3", 16, "schema"},
    {JDF_IT, "Z1", 17, "schema"},
    {JDF_IT, "A1", 18, "schema"},
    {JDF_IT, "D1", 19, "schema"},
    {JDF_IT, "DN", 20, "schema"},
    {JDF_IT, "D1X", 45, "schema"},
    {JDF_IT, "DNX", 46, "schema"},
    {JDF_IT, "DX", 46, "schema"},
    {JDF_IT, "D3", 32, "schema"},
    {JDF_IT, "DT", 33, "schema"},
    {JDF_IT, "NX", 41, "schema"},
    {JDF_IT, "XN", 22, "schema"},
    {JDF_IT, "XB", 23, "schema"},
    {JDF_IT, "_DA", 25, "schema"},
    {JDF_IT, "_TA", 26, "schema"},
    {JDF_IT, "DS", 27, "schema"},
    {JDF_IT, "MS", 28, "schema"},
    {JDF_IT, "RX", 29, "schema"},
    {JDF_IT, "RR", 21, "schema"},
    {JDF_IT, "SR", 43, "schema"},
    {JDF_IT, "DI", 42, "schema"},
    {JDF_DPOS, "RENTAISHI", 1, "schema"},
    {JDF_DPOS, "DET_ADJ", 2, "schema"},
    {JDF_DPOS, "\x83\x89\x83\x8C\x83\x8B\x89\xC2\x94\x5C", 4, "schema, analysis"},  // ラレル可能
    {JDF_DPOS, "\x83\x89\x83\x8C\x83\x8B\x91\xB8\x8C\x68", 8, "schema, analysis"},  // ラレル尊敬
    {JDF_DPOS, "\x83\x89\x83\x8C\x83\x8B\x8E\xA9\x94\xAD", 16, "schema, analysis"},  // ラレル自発
    {JDF_DPOS, "ABBR", 64, "schema, analysis"},
    {JDF_DPOS, "NODIV", 128, "schema"},
    {JDF_DPOS, "LOCTONLY", 262144, "schema"},
    {JDF_KTYPE_FLAG, "\x89\xC2\x94\x5C\x8A\x88\x97\x70\x8B\xD6\x8E\x7E", 1, "schema, entries"},  // 可能活用禁止
    {JDF_KTYPE_FLAG, "\x98\x41\x97\x70\x92\x86\x8E\x7E\x8B\xD6\x8E\x7E", 2, "schema, entries"},  // 連用中止禁止
    {JDF_KTYPE_FLAG, "\x8C\xEA\x8A\xB2\x8B\xD6\x8E\x7E", 4, "schema, entries"},  // 語幹禁止
    {JDF_KTYPE_FLAG, "\x96\xBD\x97\xDF\x8B\xD6\x8E\x7E", 8, "schema, entries"},  // 命令禁止
    {JDF_KFORM, "KF_SHUSHI", 128, "schema, entries"},
    {JDF_KFORM, "KF_RENTAI", 256, "schema, entries"},
    {JDF_KFORM, "KF_SHUREN", 384, "schema"},
    {JDF_FEAT, "DIV", 1, "schema, entries"},
    {JDF_FEAT, "HUM", 6, "entries, analysis"},
    {JDF_FEAT, "ART", 27, "entries, analysis"},
    {JDF_FEAT, "NUM", 89, "entries, analysis"},
    {JDF_FEAT, "TIM", 104, "entries, analysis"},
    {JDF_FEAT, "LOC", 112, "entries, analysis"},
    {JDF_FEAT, "SUF", 119, "schema, entries"},
    {JDF_FEAT, "EQU", -1, "schema"},
    {JDF_NOUN_TYPE, "COMMON", 0, "analysis"},
    {JDF_NOUN_TYPE, "PROPER", 1, "analysis, entries"},
    {JDF_NOUN_TYPE, "PROPER_SEI", 2, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_MEI", 3, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_SEI_JP", 4, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_MEI_JP", 5, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_SEI_CN", 6, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_MEI_CN", 7, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_SEI_KR", 8, "analysis"},
    {JDF_NOUN_TYPE, "PROPER_MEI_KR", 9, "analysis"},
    {JDF_PERSON, "FIR", 1, "analysis"},
    {JDF_PERSON, "SEC", 2, "analysis"},
    {JDF_PERSON, "THI", 3, "analysis"},
    {JDF_GENDER, "NEU", 0, "analysis"},
    {JDF_GENDER, "MAS", 1, "analysis, entries"},
    {JDF_GENDER, "FEM", 2, "analysis, entries"},
    {JDF_FNEG, "REL_NEG", 9, "entries"},
    {JDF_FNEG, "DNOTNOT", 10, "entries"},
    {JDF_TENSE, "TENSE_PAST", 1, "generation"},
    {JDF_TENSE, "TENSE_FUTURE", 2, "generation"},
    {JDF_TENSE, "TENSE_PRESENT", 3, "generation"},
    {JDF_TENSE, "TENSE_ING", 4, "generation"},
    {JDF_TENSE, "TENSE_PER", 5, "generation"},
    {JDF_TENSE, "TENSE_PER_ING", 6, "generation"},
    {JDF_CASE, "\x82\xAA", 257, "schema, analysis"},  // が
    {JDF_CASE, "\x82\xC8\x82\xE7", 257, "schema"},  // なら
    {JDF_CASE, "\x82\xF0", 258, "schema, analysis"},  // を
    {JDF_CASE, "\x82\xCC\x82\xB1\x82\xC6\x82\xF0", 258, "schema"},  // のことを
    {JDF_CASE, "\x82\xC9", 259, "schema, analysis"},  // に
    {JDF_CASE, "\x82\xC9\x82\xDC\x82\xC5", 259, "schema"},  // にまで
    {JDF_CASE, "\x82\xC5", 260, "schema, analysis"},  // で
    {JDF_CASE, "\x82\xD6", 261, "analysis"},  // へ
    {JDF_CASE, "\x82\xC6", 262, "analysis"},  // と
    {JDF_CASE, "\x82\xA9\x82\xE7", 263, "analysis"},  // から
    {JDF_CASE, "\x82\xE6\x82\xE8", 264, "analysis"},  // より
    {JDF_CASE, "\x82\xCC", 265, "schema, analysis"},  // の
    {JDF_CASE, "\x82\xC6\x82\xB5\x82\xC4", 266, "analysis"},  // として
    {JDF_CASE, "\x82\xDC\x82\xC5", 275, "analysis"},  // まで
    {JDF_CASE, "\x8A\x69\x8F\x95\x8E\x8C\x83\x6A\x83\x43\x83\x5E\x83\x8B\x83\x7D\x83\x66", 278, "analysis"},  // 格助詞ニイタルマデ
    {JDF_CASE, "\x8A\x69\x8F\x95\x8E\x8C\x83\x6A\x83\x4A\x83\x50\x83\x65", 280, "analysis"},  // 格助詞ニカケテ
    {JDF_CASE, "\x82\xCC\x8A\xD4\x82\xC5", 291, "analysis"},  // の間で
    {JDF_CASE, "\x82\xCC\x8A\xD4\x82\xC9", 291, "analysis"},  // の間に
    {JDF_CASE, "\x82\xCC\x8A\xD4", 293, "analysis"},  // の間
    {JDF_CASE, "\x8A\x69\x8F\x95\x8E\x8C\x83\x67\x83\x4C", 295, "analysis"},  // 格助詞トキ
    {JDF_CASE, "\x82\xCD", 513, "analysis"},  // は
    {JDF_CASE, "\x82\xE0", 514, "analysis"},  // も
    {JDF_CASE, "\x8C\x57\x8F\x95\x8E\x8C\x83\x5D", 515, "analysis"},  // 係助詞ゾ
    {JDF_CASE, "\x82\xC5\x82\xE0", 769, "analysis"},  // でも
    {JDF_CASE, "\x95\x9B\x8F\x95\x8E\x8C\x83\x69\x83\x68", 775, "analysis"},  // 副助詞ナド
    {JDF_CASE, "\x95\xC0\x97\xF1\x8F\x95\x8E\x8C\x83\x84", 1025, "analysis"},  // 並列助詞ヤ
    {JDF_CASE, "\x90\xDA\x91\xB1\x8F\x95\x8E\x8C\x83\x4B", 1285, "analysis"},  // 接続助詞ガ
    {JDF_CASE, "\x82\xC4", 1287, "analysis"},  // て
    {JDF_CASE, "\x90\xDA\x91\xB1\x8F\x95\x8E\x8C\x83\x65", 1287, "analysis"},  // 接続助詞テ
    {JDF_CASE, "\x90\xDA\x91\xB1\x8F\x95\x8E\x8C\x83\x4A", 1292, "analysis"},  // 接続助詞カ
    {JDF_CASE, "\x95\xE2\x95\xB6\x8F\x95\x8E\x8C\x83\x6A", 1537, "analysis"},  // 補文助詞ニ
    {JDF_CASE, "\x82\xC9\x82\xCD", 1538, "analysis"},  // には
    {JDF_CASE, "\x82\xBD\x82\xDF\x82\xC9", 1540, "analysis"},  // ために
    {JDF_CASE, "\x95\xE2\x95\xB6\x8F\x95\x8E\x8C\x83\x6D\x83\x6A", 1541, "analysis"},  // 補文助詞ノニ
    {JDF_CASE, "\x82\xE6\x82\xA4", 1542, "analysis"},  // よう
    {JDF_CASE, "\x82\xE6\x82\xA4\x82\xC9", 1543, "analysis"},  // ように
    {JDF_CASE, "\x82\xA4\x82\xC6", 1545, "analysis"},  // うと
    {JDF_CASE, "\x95\xE2\x95\xB6\x8F\x95\x8E\x8C\x83\x67", 1547, "analysis"},  // 補文助詞ト
    {JDF_CASE, "\x82\xA9", 1548, "analysis"},  // か
    {JDF_CASE, "\x82\xC6\x82\xA2\x82\xA4", 1793, "analysis"},  // という
    {JDF_CASE, "\x82\xCC\x8A\xD4\x82\xCC", 2314, "analysis"},  // の間の
    {JDF_CASE, "\x91\xBD\x8B\x60\x8F\x95\x8E\x8C\x83\x6D\x82\x50", 2817, "analysis"},  // 多義助詞ノ１
    {JDF_CASE, "\x93\xC1\x8E\xEA\x8F\x95\x8E\x8C\x83\x4A\x83\x93\x83\x7D", 3073, "analysis, schema"},  // 特殊助詞カンマ
    {JDF_CASE, "\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x8C\x83\x8B", 4097, "analysis"},  // 受身助動詞レル
    {JDF_CASE, "\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x89\x83\x8C\x83\x8B", 4098, "analysis"},  // 受身助動詞ラレル
    {JDF_CASE, "\x8E\x67\x96\xF0\x8F\x95\x93\xAE\x8E\x8C\x83\x54\x83\x5A\x83\x8B", 8193, "analysis"},  // 使役助動詞サセル
    {JDF_CASE, "\x91\xC5\x8F\xC1\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x43", 20481, "analysis"},  // 打消助動詞ナイ
    {JDF_CASE, "\x8F\x95\x93\xAE\x8E\x8C\x96\xBC\x8E\x8C\x90\xDA\x94\xF6", 53251, "analysis"},  // 助動詞名詞接尾
    {JDF_CASE, "\x8F\x95\x93\xAE\x8E\x8C\x83\x52\x83\x67\x83\x4B\x83\x66\x83\x4C\x83\x8B", 57351, "analysis"},  // 助動詞コトガデキル
    {JDF_CASE, "\x8F\x95\x93\xAE\x8E\x8C\x91\xB8\x8C\x68", 57421, "analysis"},  // 助動詞尊敬
    {JDF_CASE, "\x8F\x95\x93\xAE\x8E\x8C\x96\xB3\x8E\x8B", 57425, "analysis"},  // 助動詞無視
    {JDF_CASE, "\x83\x4A\x83\x62\x83\x52\x8A\x4A", 226, "analysis"},  // カッコ開
    {JDF_RINFO, "ING", 1, "analysis"},
    {JDF_RINFO, "FUT", 2, "analysis"},
    {JDF_RINFO, "PST", 3, "analysis"},
    {JDF_RINFO, "PER", 4, "analysis"},
    {JDF_RINFO, "PER_ING", 5, "analysis"},
    {JDF_RINFO, "NING", 6, "schema, analysis, entries"},
    {JDF_RINFO, "NEG_PRED", 8, "entries, analysis"},
    {JDF_RINFO, "R_NEG", 9, "analysis, schema"},
    {JDF_RINFO, "R_NNEG", 10, "analysis, schema"},
    {JDF_RINFO, "R_MO", 11, "analysis"},
    {JDF_RINFO, "R_DEMO", 13, "analysis"},
    {JDF_RINFO, "R_NO_HA", 14, "analysis"},
    {JDF_RINFO, "R_TOMO", 15, "analysis"},
    {JDF_RINFO, "R_QS", 17, "analysis"},
    {JDF_RINFO, "R_PAST", 20, "analysis"},
    {JDF_RINFO, "R_MUST", 21, "analysis"},
    {JDF_RINFO, "R_ATTR", 22, "analysis"},
    {JDF_RINFO, "STAT", 23, "analysis"},
    {JDF_RINFO, "IMMED", 25, "analysis"},
    {JDF_RINFO, "PRIO", 30, "analysis"},
    {JDF_RINFO, "DOWN", 31, "analysis"},
    {JDF_RINFO, "MOD_ADJ", 48, "analysis"},
    {JDF_RINFO, "INC_PAST", 49, "analysis"},
    {JDF_RINFO, "SUBJ", 62, "analysis"},
    {JDF_RINFO, "NOLOCT", 65, "analysis"},
    {JDF_RINFO, "M_V", 66, "entries, analysis, schema"},
    {JDF_RINFO, "M_A", 67, "entries, analysis, schema"},
    {JDF_RINFO, "M_D", 68, "entries, analysis, schema"},
    {JDF_RINFO, "M_N", 69, "entries, analysis, schema"},
    {JDF_RINFO, "M_S", 70, "entries, analysis, schema"},
    {JDF_RINFO, "M_Q", 71, "entries, analysis, schema"},
    {JDF_RINFO, "WEAK", 72, "analysis"},
    {JDF_RINFO, "MAYBE_MOD_ADJ", 73, "analysis"},
    {JDF_RINFO, "UNMOD", 74, "analysis"},
    {JDF_RINFO, "SUPER", 75, "analysis"},
    {JDF_RINFO, "\x95\xC0\x97\xF1\x8B\xE5", 76, "analysis"},  // 並列句
    {JDF_RINFO, "R_PROPER", 77, "analysis, entries"},
    {JDF_RINFO, "NOPROPER", 78, "analysis"},
    {JDF_RINFO, "R_MAS", 79, "analysis, entries"},
    {JDF_RINFO, "R_FEM", 80, "analysis, entries"},
    {JDF_RINFO, "IGNORE", 82, "entries, analysis"},
    {JDF_RINFO, "STRICT", 84, "analysis, entries"},
    {JDF_RINFO, "M_A_ND", 87, "entries, analysis, schema"},
    {JDF_RINFO, "\x8C\xC4\x89\x9E\x94\x43\x88\xD3", 88, "analysis"},  // 呼応任意
    {JDF_RINFO, "FOLLOW", 90, "analysis"},
    {JDF_RINFO, "K_CP", 91, "analysis"},
    {JDF_RINFO, "K_CPP", 92, "analysis"},
    {JDF_RINFO, "K_CPN", 93, "analysis"},
    {JDF_RINFO, "K_SV", 94, "analysis"},
    {JDF_RINFO, "K_SVP", 95, "analysis"},
    {JDF_RINFO, "K_SVN", 96, "analysis"},
    {JDF_RINFO, "\x8E\xF3\x90\x67\x94\xF1\x83\x6A", 97, "analysis"},  // 受身非ニ
    {JDF_RINFO, "\x8E\xF3\x90\x67\x94\xF1\x83\x4A\x83\x89", 98, "analysis"},  // 受身非カラ
    {JDF_RINFO, "NPAS", 99, "analysis"},
    {JDF_RINFO, "TRANPP", 999, "entries, analysis"},
    {JDF_RINFO, "\x8F\xE3\x8F\x91\x82\xAB", 1000, "entries"},  // 上書き
    {JDF_RINFO, "\x96\xB3\x8C\xF8", 1001, "entries"},  // 無効
    {JDF_EPOS, "E_NOPOS", 96, "schema, entries"},
    {JDF_EPOS, "E_N", 65, "schema, entries, analysis"},
    {JDF_EPOS, "E_V", 71, "schema, entries, analysis"},
    {JDF_EPOS, "E_A", 75, "schema, entries, analysis"},
    {JDF_EPOS, "E_D", 76, "schema, entries"},
    {JDF_EPOS, "E_DP", 77, "schema"},
    {JDF_EPOS, "E_PN", 66, "schema, entries, analysis"},
    {JDF_EPOS, "E_I", 67, "schema, entries, analysis"},
    {JDF_EPOS, "E_P", 78, "schema, entries, analysis"},
    {JDF_EPOS, "E_DM", 83, "schema, entries, analysis"},
    {JDF_EPOS, "E_QN", 90, "schema, entries"},
    {JDF_EPOS, "E_QI", 91, "schema, entries"},
    {JDF_EPOS, "E_QA", 92, "schema, entries, analysis"},
    {JDF_EPOS, "E_QD", 93, "schema, entries"},
    {JDF_EPOS, "E_RD", 87, "schema"},
    {JDF_EPOS, "E_AUX", 70, "schema"},
    {JDF_INDEFINITE, "NOINDEF", 2, "schema"},
    {JDF_INDEFINITE, "INDEF", 1, "schema"},
    {JDF_INDEFINITE, "MOD_INDEFINITE", 2, "schema"},
    {JDF_DEFINITE, "NODEF", 2, "schema"},
    {JDF_DEFINITE, "DEF", 1, "schema"},
    {JDF_DEFINITE, "DEFINITE", 1, "schema"},
    {JDF_DEFINITE, "DEF_ALWAYS", 3, "schema"},
    {JDF_COUNT, "C", 1, "schema, entries"},
    {JDF_COUNT, "UC", 2, "schema, entries"},
    {JDF_NUMBER, "SL", 1, "schema, analysis"},
    {JDF_NUMBER, "PL", 2, "schema, analysis"},
    {JDF_USAGE, "ATTR", 1, "schema, entries"},
    {JDF_USAGE, "PRED", 2, "schema, entries"},
    {JDF_GINFO, "that", 1, "generation"},
    {JDF_GINFO, "clause", 2, "generation"},
    {JDF_GINFO, "subj-to", 3, "generation"},
    {JDF_GINFO, "for-to", 4, "generation"},
    {JDF_GINFO, "of-to", 5, "generation"},
    {JDF_GINFO, "pp", 6, "generation"},
    {JDF_GINFO, "_", 7, "generation"},
    {JDF_GINFO, "wh", 8, "generation"},
    {JDF_GINFO, "the", 9, "generation"},
    {JDF_GINFO, "ones1", 10, "generation"},
    {JDF_GINFO, "ones2", 11, "generation"},
    {JDF_GINFO, "ones3", 12, "generation"},
    {JDF_GINFO, "ones4", 13, "generation"},
    {JDF_GINFO, "ones5", 14, "generation, analysis"},
    {JDF_GINFO, "one", 15, "generation"},
    {JDF_GINFO, "oneself", 16, "generation"},
    {JDF_GINFO, "to", 19, "generation"},
    {JDF_GINFO, "ing", 20, "generation"},
    {JDF_GINFO, "p", 23, "generation"},
    {JDF_GINFO, "singular", 24, "generation"},
    {JDF_GINFO, "plural", 25, "generation, analysis"},
    {JDF_GINFO, "GPL", 26, "generation"},
    {JDF_GINFO, "c_subj", 27, "generation"},
    {JDF_GINFO, "c_obj", 28, "generation"},
    {JDF_GINFO, "uncount", 30, "generation"},
    {JDF_GINFO, "no_indef", 32, "generation, analysis"},
    {JDF_GINFO, "no_def", 33, "generation, analysis"},
    {JDF_GINFO, "must_indef", 34, "generation, analysis"},
    {JDF_GINFO, "must_def", 35, "generation, analysis"},
    {JDF_GINFO, "PREDM", 36, "generation"},
    {JDF_GINFO, "PAS", 41, "generation, entries"},
    {JDF_GINFO, "CPA", 42, "generation"},
    {JDF_GINFO, "SUP", 43, "generation"},
    {JDF_GINFO, "caus", 44, "generation, analysis"},
    {JDF_GINFO, "caus_pas", 45, "generation, analysis"},
    {JDF_GINFO, "caus-to", 46, "generation, analysis"},
    {JDF_GINFO, "req-to", 47, "generation, analysis"},
    {JDF_GINFO, "CPACPA", 49, "generation"},
    {JDF_GINFO, "aux_past", 50, "generation, entries, analysis"},
    {JDF_GINFO, "aux_can", 51, "generation, entries"},
    {JDF_GINFO, "aux_may", 52, "generation, entries"},
    {JDF_GINFO, "aux_must", 53, "generation, entries"},
    {JDF_GINFO, "aux_will", 54, "generation, entries"},
    {JDF_GINFO, "aux_should", 55, "generation, entries"},
    {JDF_GINFO, "not", 56, "generation, entries"},
    {JDF_GINFO, "comma", 57, "generation"},
    {JDF_GINFO, "sentbeg", 58, "generation"},
    {JDF_GINFO, "coord", 59, "generation, analysis"},
    {JDF_GINFO, "omit_be", 60, "generation"},
    {JDF_GINFO, "must_prep", 61, "generation, analysis"},
    {JDF_GINFO, "prep", 62, "generation, analysis"},
    {JDF_GINFO, "pp_ing", 64, "generation"},
    {JDF_GINFO, "s_subj", 65, "generation"},
    {JDF_GINFO, "must_subj_s_subj", 67, "generation"},
    {JDF_GINFO, "for_s_subj", 68, "generation"},
    {JDF_GINFO, "rel_clause", 69, "generation"},
    {JDF_GINFO, "post", 70, "generation"},
    {JDF_GINFO, "npost", 71, "generation"},
    {JDF_GINFO, "predend", 72, "generation"},
    {JDF_GINFO, "sentend", 73, "generation"},
    {JDF_GINFO, "ncap", 75, "generation"},
    {JDF_GINFO, "aux_shall", 80, "generation, entries"},
    {JDF_GINFO, "aux_have", 81, "generation"},
    {JDF_GINFO, "aux_change", 82, "generation"},
    {JDF_GINFO, "as_singular", 87, "generation"},
    {JDF_GINFO, "engine_version", 88, "generation"},
    {JDF_GINFO, "pos_pn", 90, "generation"},
    {JDF_GINFO, "subj-from-ing", 91, "generation"},
    {JDF_GINFO, "please", 92, "generation"},
    {JDF_GINFO, "nocap", 93, "generation"},
    {JDF_GINFO, "must_guess", 94, "generation"},
    {JDF_GINFO, "can_possibility", 95, "generation"},
    {JDF_GINFO, "become_cometo", 96, "generation"},
    {JDF_GINFO, "past2pp", 97, "generation"},
    {JDF_GINFO, "nosubj_passive", 98, "generation"},
    {JDF_GINFO, "may_allow", 99, "generation"},
    {JDF_GINFO, "be-ing", 100, "generation"},
    {JDF_GINFO, "mod_pred", 104, "generation"},
    {JDF_GINFO, "cl", 107, "generation"},
    {JDF_GINFO, "predbeg", 108, "generation"},
    {JDF_GINFO, "liangci", 109, "generation"},
    {JDF_GINFO, "no_de", 110, "analysis"},
    {JDF_GINFO, "de", 112, "generation"},
    {JDF_GINFO, "sent_de", 113, "generation"},
    {JDF_GINFO, "no_le", 114, "generation"},
    {JDF_GINFO, "agree_liangci", 116, "generation"},
    {JDF_GINFO, "sp", 117, "generation, analysis"},
    {JDF_GINFO, "nosp", 118, "generation, analysis"},
    {JDF_GINFO, "pre_sp", 119, "generation"},
    {JDF_GINFO, "pre_nosp", 120, "generation"},
    {JDF_GINFO, "KF_ST", 123, "generation"},
    {JDF_GINFO, "KF_STU", 124, "generation"},
    {JDF_GINFO, "KF_STR", 125, "generation"},
    {JDF_GINFO, "KF_STP", 126, "generation"},
    {JDF_GINFO, "KF_RT", 127, "generation"},
    {JDF_GINFO, "KF_PT", 128, "generation"},
    {JDF_GINFO, "KF_FT", 129, "generation"},
    {JDF_GINFO, "KF_Y", 130, "generation"},
    {JDF_GINFO, "KF_P", 131, "generation"},
    {JDF_GINFO, "KF_HM", 132, "generation"},
    {JDF_GINFO, "KF_HN", 133, "generation"},
    {JDF_GINFO, "KF_NM", 134, "generation"},
    {JDF_GINFO, "KF_NULL", 135, "generation"},
    {JDF_GINFO, "polite", 136, "generation"},
    {JDF_CATCODE, "CAT_UNKNOWN", 11028, "schema"},
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xA8\x82\xE6\x82\xD1", 257, "analysis"},  // 識別情報および
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xDC\x82\xBD", 258, "analysis"},  // 識別情報また
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xDC\x82\xBD\x82\xCD", 259, "analysis"},  // 識別情報または
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xBB\x82\xB5\x82\xC4", 260, "analysis"},  // 識別情報そして
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xC2\x82\xDC\x82\xE8", 264, "analysis"},  // 識別情報つまり
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xB7\x82\xC8\x82\xED\x82\xBF", 265, "analysis"},  // 識別情報すなわち
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xC8\x82\xA2\x82\xB5", 266, "analysis"},  // 識別情報ないし
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x95\xC0\x97\xF1\x82\x60", 272, "analysis, generation"},  // 識別情報並列Ａ
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x95\xC0\x97\xF1\x82\x6E", 273, "analysis, generation"},  // 識別情報並列Ｏ
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xB1\x82\xC6", 513, "analysis"},  // 識別情報こと
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x8F\x80\x91\xCC\x82\xCC", 515, "analysis"},  // 識別情報準体の
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xA0\x82\xE9", 769, "analysis"},  // 識別情報ある
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xC8\x82\xA2", 770, "analysis"},  // 識別情報ない
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xC8\x82\xE9", 771, "analysis"},  // 識別情報なる
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xB7\x82\xE9", 772, "analysis"},  // 識別情報する
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x8C\xBE\x82\xA4", 776, "analysis"},  // 識別情報言う
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x95\xB6\x93\xAA\x82\xC5\x82\xCD", 1025, "analysis"},  // 識別情報文頭では
    {JDF_JSPEC, "\x90\xDA\x93\xAA\x8E\xAB", 28673, "analysis"},  // 接頭辞
    {JDF_JSPEC, "\x90\xDA\x94\xF6\x8E\xAB", 28674, "analysis, entries"},  // 接尾辞
    {JDF_JSPEC, "\x89\xC2\x94\x5C\x8C\x60", 28675, "analysis"},  // 可能形
    {JDF_JSPEC, "\x8F\xEA\x8F\x8A\x91\xE3\x96\xBC\x8E\x8C", 28678, "analysis"},  // 場所代名詞
    {JDF_JSPEC, "\x96\xBC\x8E\x8C\x8C\x5E\x93\xAE\x8E\x8C", 28679, "analysis"},  // 名詞型動詞
    {JDF_JSPEC, "\x92\x9A\x94\x4A\x90\xDA\x93\xAA\x8E\xAB", 28680, "analysis"},  // 丁寧接頭辞
    {JDF_JSPEC, "\x90\x6C\x8F\xCC\x91\xE3\x96\xBC\x8E\x8C", 28681, "analysis"},  // 人称代名詞
    {JDF_JSPEC, "\x8B\x5E\x96\xE2\x8E\x8C", 28682, "analysis"},  // 疑問詞
    {JDF_JSPEC, "\x8E\x77\x8E\xA6\x91\xE3\x96\xBC\x8E\x8C", 28685, "analysis"},  // 指示代名詞
    {JDF_JSPEC, "\x83\x41\x83\x8A\x83\x4B\x83\x67\x83\x45", 28688, "analysis"},  // アリガトウ
    {JDF_JSPEC, "\x83\x43\x83\x5E\x83\x5F\x83\x4E", 28689, "analysis"},  // イタダク
    {JDF_JSPEC, "\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x43\x83\x8B\x8C\xBB\x8D\xDD", 28692, "analysis"},  // 助動詞テイル現在
    {JDF_JSPEC, "\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x43\x83\x8B\x90\x69\x8D\x73", 28693, "analysis"},  // 助動詞テイル進行
    {JDF_JSPEC, "\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x43\x83\x8B\x8A\xAE\x97\xB9", 28694, "analysis"},  // 助動詞テイル完了
    {JDF_JSPEC, "\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x43\x83\x8B\x8A\xAE\x97\xB9\x90\x69\x8D\x73", 28695, "analysis"},  // 助動詞テイル完了進行
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x83\x89\x83\x8C\x89\xC2\x94\x5C", 28697, "analysis"},  // 識別情報ラレ可能
    {JDF_JSPEC, "\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x83\x89\x83\x8C\x91\xB8\x8C\x68", 28698, "analysis"},  // 識別情報ラレ尊敬
    {JDF_CATCODE, "CAT_SEI", 11000, "entries, dictionary view"},
    {JDF_CATCODE, "CAT_MEI", 11001, "entries, dictionary view"},
    {JDF_CATCODE, "CAT_SEI_LOW", 11002, "entries, dictionary view"},
    {JDF_CATCODE, "CAT_MEI_LOW", 11003, "entries, dictionary view"},
    {JDF_SUBLANG, "SUBLANG_S", 100, "entries"},
    {JDF_SUBLANG, "SUBLANG_T", 101, "entries"},
    {JDF_SUBLANG, "SUBLANG_H", 102, "entries"},
};

// Goes from name to value and back for each row. The way forward proves that the schema gives the
// code the number that the stages expect; the way back proves that the number leads to a code of
// the same field again.
TEST_F(CodeValues, EveryComparedValueIsTheSchemasValue)
{
    for (const ValuePair& p : kPairs) {
        const JDCodeRecord* rec = CodeOfField(p.field, p.name);
        // Stops the whole test, since the record is read next; a missing name therefore keeps the
        // rows after it from being checked in that run.
        ASSERT_NE(rec, nullptr) << p.name << " (" << p.usedBy << ")";
        // The flag is checked apart from the number, because 0 and -1 are real values here: OO,
        // COMMON and NEU are 0 and EQU is -1. A code without a value may also hold 0, so comparing
        // numbers alone would let it pass for one of these.
        EXPECT_TRUE(rec->hasValue) << p.name;
        // A mismatch is recorded and the loop goes on, so one run can list several rows whose
        // numbers differ.
        EXPECT_EQ(rec->value, p.value) << p.name << " (" << p.usedBy << ")";
        // Looking the value up again finds a code of that value (the first one where variants share it).
        const JDCodeRecord* back = jdcode_by_value(p.value, p.field);
        ASSERT_NE(back, nullptr) << p.name;
        // Compares values, not ids, because the code found may be another variant. Starting from
        // DX, 46 leads to DX or DNX, whichever comes first in JDF_IT, and both satisfy the check.
        EXPECT_EQ(back->value, p.value) << p.name;
    }
}

// Values that the stages compare against without naming a code: no other code may take them, or
// an entry would be read as meaning what its author never wrote.
struct UnnamedValue {
    // The number is reserved in this field only: 17 must stay free in JDF_GINFO, while in
    // JDF_RINFO it belongs to R_QS.
    int field;
    int value;
    // Free text for the failure message. It tells whoever picked the number for a new code what
    // the stages already take it for.
    const char* meaning;
};

// Many of these lie between named numbers and so look free when a new code is added. R_TOMO is 15
// and R_QS is 17 in JDF_RINFO, but 16 may not be used; in JDF_GINFO 17 and 18 are reserved between
// oneself at 16 and to at 19. The two JDF_CASE rows are 1794 and 2313 in decimal, right beside
// 1793 and 2314 in kPairs.
const UnnamedValue kUnnamed[] = {
    {JDF_RINFO, 16, "form bit 1"},
    {JDF_RINFO, 18, "form bit 8"},
    {JDF_RINFO, 19, "form bit 16"},
    {JDF_RINFO, 100, "form bit 64"},
    {JDF_RINFO, 27, "an empty slot code counts as a case particle"},
    {JDF_RINFO, 28, "the next head refuses the attachment"},
    {JDF_RINFO, 32, "patent clause of the parent"},
    {JDF_RINFO, 44, "entry attribute test"},
    {JDF_RINFO, 45, "entry attribute test"},
    {JDF_RINFO, 46, "entry attribute test"},
    {JDF_RINFO, 47, "entry attribute test"},
    {JDF_RINFO, 50, "entry attribute test"},
    {JDF_RINFO, 51, "entry attribute test"},
    {JDF_RINFO, 52, "entry attribute test"},
    {JDF_RINFO, 53, "entry attribute test"},
    {JDF_RINFO, 54, "entry attribute test"},
    {JDF_RINFO, 59, "case element code of the pattern choice"},
    {JDF_RINFO, 60, "case element code of the pattern choice"},
    {JDF_RINFO, 61, "case element code of the pattern choice"},
    {JDF_RINFO, 63, "case element code of the pattern choice"},
    {JDF_RINFO, 64, "prefix attribute"},
    {JDF_RINFO, 83, "set beside IGNORE on unmatched case patterns"},
    {JDF_RINFO, 86, "a filler that fills no slot"},
    {JDF_RINFO, 89, "desire instead of ease"},
    {JDF_GINFO, 17, "connector \"because\""},
    {JDF_GINFO, 18, "connector \"so that\""},
    {JDF_GINFO, 31, "number request met by a group that is not countable"},
    {JDF_GINFO, 63, "connector \"the reason why\""},
    {JDF_GINFO, 66, "connector \"that\", subject gap"},
    {JDF_GINFO, 74, "connector \"what\""},
    {JDF_GINFO, 78, "compared by English generation"},
    {JDF_GINFO, 79, "slot element that marks a request"},
    {JDF_GINFO, 83, "negated past item"},
    {JDF_GINFO, 84, "negated progressive item"},
    {JDF_GINFO, 85, "progressive after a durative item"},
    {JDF_GINFO, 86, "numeral origin rule"},
    {JDF_GINFO, 101, "position code"},
    {JDF_GINFO, 102, "position code"},
    {JDF_GINFO, 103, "position code"},
    {JDF_GINFO, 105, "compared by English generation"},
    {JDF_GINFO, 121, "Korean transform \"josa\""},
    {JDF_GINFO, 122, "Korean transform \"josa2\""},
    {JDF_GINFO, 9999, "check marker"},
    {JDF_CASE, 0x702, "complement-attributive particle"},
    {JDF_CASE, 0x909, "attributive form of to-iu"},
};

// The counterpart of the kPairs test: here a lookup must find nothing. A code that takes one of
// these numbers fails the test even if its name is unique, and it needs another number unless the
// comparison in the stages changes too.
TEST_F(CodeValues, ValuesUsedWithoutANameBelongToNoOtherCode)
{
    // Only codes that carry a value can be found this way, so a valueless code does not count as
    // taking the number. The message gives the number and its meaning; the field has to be read
    // from the row.
    for (const UnnamedValue& u : kUnnamed)
        EXPECT_EQ(jdcode_by_value(u.value, u.field), nullptr) << u.value << " " << u.meaning;
}

// Restrictions and generation codes are written back by value; a value shared by two codes would
// turn the second into the first on every write.
TEST_F(CodeValues, RestrictionAndGenerationValuesNameOneCodeEach)
{
    // The check is limited to the two fields that are written back by value. Other fields do share
    // numbers, such as JDF_DEFINITE, where DEF and DEFINITE are both 1.
    for (int field : {JDF_RINFO, JDF_GINFO}) {
        // A new map for each field, since the same number in both fields is no clash: 1 is ING in
        // JDF_RINFO and that in JDF_GINFO.
        std::map<int, std::string> seen;
        const JDFieldRow* row = jdfield_row(field);
        for (int id = row->firstCode; id < row->firstCode + row->codeCount; ++id) {
            const JDCodeRecord* rec = jdcode_record(id);
            // A code without a value could not be written back by number at all, so one such code
            // fails the test at once. The assertion leaves both loops, and whatever follows stays
            // unchecked in that run.
            ASSERT_TRUE(rec->hasValue) << id;
            // emplace keeps the first entry for a number and leaves it unchanged on a repeat; it
            // then points to that earlier entry and fresh is false. The label joins symbol and
            // Japanese name because either may be empty, so it has text whichever name the code
            // has.
            const auto [it, fresh] = seen.emplace(rec->value, rec->symbol + rec->jname);
            // Names both holders of the number. A new JDF_GINFO code with the value 62, placed
            // after prep, would be reported as 62 with prep and the new name.
            EXPECT_TRUE(fresh) << rec->value << ": " << it->second << " and " << rec->symbol + rec->jname;
        }
    }
}

// Fields whose values follow the codes' order: semantic features 1 to 119 (EQU -1), the context
// codes 1 to 93 and 1 to 94, the detailed classes one bit each, and the category codes from 11000.
TEST_F(CodeValues, OrderedFieldsFollowTheirCodes)
{
    // Walks the codes of a field in id order beside an expected number, which starts at first and
    // is moved on by next. Only order and step are checked, not the length of the run, so a code
    // added at the end passes as long as it continues the sequence.
    const auto expectRun = [](int field, int first, auto next) {
        const JDFieldRow* row = jdfield_row(field);
        int expected = first;
        for (int id = row->firstCode; id < row->firstCode + row->codeCount; ++id) {
            const JDCodeRecord* rec = jdcode_record(id);
            // EQU lies outside the sequence with its fixed -1. The continue skips the step as
            // well, so the code after EQU gets the number it would have without it: wherever EQU
            // stands, DIV is still 1 and HUM still 6.
            if (rec->symbol == "EQU") {
                EXPECT_EQ(rec->value, -1);
                continue;
            }
            // expected does not depend on the value found. One wrong number is therefore reported
            // once, whereas a code inserted in the middle without renumbering the rest is reported
            // again at the codes behind it.
            EXPECT_EQ(rec->value, expected) << field << " " << rec->symbol;
            expected = next(expected);
        }
    };
    // This field and the next two step by one from 1, so swapping two of their codes fails even if
    // each keeps its name and number.
    expectRun(JDF_FEAT, 1, [](int v) { return v + 1; });
    expectRun(JDF_ZEN, 1, [](int v) { return v + 1; });
    expectRun(JDF_KOU, 1, [](int v) { return v + 1; });
    // Doubling gives each class a bit of its own, so several fit in one number: RENTAISHI 1 and
    // DET_ADJ 2 combine to 3. LOCTONLY, at 262144, is 2 to the 18th and thus the nineteenth code.
    // With a 32-bit int this check has room for 30 codes, because next also runs after the last
    // one and would overflow after a 31st.
    expectRun(JDF_DPOS, 1, [](int v) { return v * 2; });
    // The four flags in kPairs take the bits 1, 2, 4 and 8; a fifth code would have to be 16.
    expectRun(JDF_KTYPE_FLAG, 1, [](int v) { return v * 2; });
    // The category codes get a lower bound instead of a run, so gaps and any order are accepted
    // here; the next test checks which name falls in which range.
    const JDFieldRow* cat = jdfield_row(JDF_CATCODE);
    for (int id = cat->firstCode; id < cat->firstCode + cat->codeCount; ++id)
        EXPECT_GE(jdcode_record(id)->value, 11000) << id;
}

// The name list writes the entries whose category is a personal name (11000 to 11003) or a place
// name (11013 to 11025) and nothing for organisations, countries and companies (11004 to 11012); the
// name rules read 11000 to 11028 as name parts. No other category may fall into those ranges.
TEST_F(CodeValues, NameCategoriesLieWhereTheNameListLooks)
{
    // The names must match the schema exactly, since a name found in no set falls through to the
    // last branch below. These eleven names share the 13 numbers from 11013 to 11025; the numbers
    // left over may not go to a category outside this set.
    const std::set<std::string> places = {
        "CAT_TO",  "CAT_DO",        "CAT_FU",    "CAT_KEN", "CAT_SHI",    "CAT_KU",
        "CAT_CHO", "CAT_\x91\xBA", "CAT_TOKYO", "CAT_GUN", "CAT_CHOSON",  // CAT_村 is the eighth
    };
    // Three names for the nine numbers 11004 to 11012. A further category of this kind has to be
    // listed here as well, or the test demands a number above 11028 for it.
    const std::set<std::string> firms = {"CAT_ORG", "CAT_NTN", "CAT_CMP"};
    // These five have no range check in this test: their exact numbers, 11000 to 11003 and 11028,
    // are fixed by kPairs. The set keeps them out of the last branch, which would refuse such low
    // numbers.
    const std::set<std::string> people = {"CAT_SEI", "CAT_MEI", "CAT_SEI_LOW", "CAT_MEI_LOW", "CAT_UNKNOWN"};
    const JDFieldRow* cat = jdfield_row(JDF_CATCODE);
    // The loop runs over the schema's codes, not over the three sets, so a category added later is
    // checked without touching this test, and one renamed in the schema alone drops out of its
    // set.
    for (int id = cat->firstCode; id < cat->firstCode + cat->codeCount; ++id) {
        const JDCodeRecord* rec = jdcode_record(id);
        // The symbol is used when there is one, otherwise the Japanese name; each static code has
        // at least one of them, so name is not empty.
        const std::string name = rec->symbol.empty() ? rec->jname : rec->symbol;
        if (places.count(name)) {
            EXPECT_GE(rec->value, 11013) << id;
            EXPECT_LE(rec->value, 11025) << id;
        } else if (firms.count(name)) {
            // A firm numbered 11013 would be written to the name list as a place, and one numbered
            // 11003 as a person.
            EXPECT_GE(rec->value, 11004) << id;
            EXPECT_LE(rec->value, 11012) << id;
        } else if (!people.count(name)) {
            // Any other category has to lie above the whole block, from 11029 on. With 11026 it
            // would be read as a name part, although it is outside the place range.
            EXPECT_GT(rec->value, 11028) << id;
        }
    }
}

}  // namespace
