/*
 * Compiles a fixed table of dictionary rules once and hands the resulting entries out by code, so
 * that particles, auxiliaries, copulas and symbols have a translation to work with.
 * InstallBuiltinRules walks the table, keeps the records that fit the current language mode and
 * fills one static map that all look-ups share. GetBuiltinEntry is the way into that map for the
 * other getters and for the copying functions, and in Chinese mode it picks the copy for the
 * current character form. Installation has to come first, in the mode the look-ups will use: a
 * look-up never starts it and just finds nothing. Getters return pointers into the map, while the
 * NewBuiltin functions return copies that the caller owns.
 */
#include "analysis/BuiltinEntries.h"

#include "analysis/AnalysisValues.h"
#include "analysis/EntryAssembly.h"
#include "dict/JDDictSet.h"
#include "dictsrc/JDLexer.h"
#include "text/SJISText.h"

#include <map>
#include <vector>

namespace {

// Mode bits of a record: 0 applies in every mode.
constexpr std::uint32_t kModeJE = 1;
// Each mode is a bit of its own, so a record can name several: kModeJC | kModeJK would be 6 and
// pass the test in InstallBuiltinRules in either mode.
constexpr std::uint32_t kModeJC = 2;
// The records 0x60C and 0xE01B carry only this bit, so in other modes a look-up of those codes
// finds nothing unless the caller gives a fallback that exists.
constexpr std::uint32_t kModeJK = 4;
// No record in the table carries this bit, so in this mode just the records with modes 0 are
// compiled.
constexpr std::uint32_t kModeJT = 8;

// Source texts are Shift-JIS; the comment beside a record with Japanese text shows it readable.
constexpr BuiltinRuleRecord kRecords[] = {
    {0, 0x103, "__jskak_ni", nullptr},
    {0, 0x10D, "__jskak_ni", nullptr},
    {kModeJC, 0x10F, "__jskak_dur", nullptr},
    {0, 0x10F, "__jskak_ni", nullptr},
    {0, 0x104, "__jskak_de", nullptr},
    {0, 0x113, "__jskak_made_fromto", "*__jakak_made_fromto(JSKAK)\n+ 1\n= \"to\"(P) 1"},
    {0, 0x109, "__jskak_no", nullptr},
    {0, 0x901, "__jskak_no", nullptr},
    {0, 0x110, "__jskak_free_ha", nullptr},
    {0, 0x100, "__jskak_free_ha", nullptr},
    {0, 0x7FFF0007, "__jskak_template", "*__jskak_template(JSKAK)\n+ 1\x82\xAA\n= \"\"(P) 1"},  // *__jskak_template(JSKAK)\n+ 1が\n= \"\"(P) 1
    {0, 0x906, "__jstai_nadono", nullptr},
    {0, 0x30C, "__jsf_tomo", "*__jsf_tomo(JO,\x95\x9B\x8F\x95\x8E\x8C) + ="},  // *__jsf_tomo(JO,副助詞) + =
    {0, 0x30D, "__jsf_num_tomo", "*__jsf_num_tomo(JO,\x95\x9B\x8F\x95\x8E\x8C) + ="},  // *__jsf_num_tomo(JO,副助詞) + =
    {0, 0x307, "__jsf_nado", "*__jsf_nado(JO,\x95\x9B\x8F\x95\x8E\x8C\x83\x69\x83\x68) + = \"\" "},  // *__jsf_nado(JO,副助詞ナド) + = \"\" 
    {0, 0x501, "__jsset_ba", nullptr},
    {0, 0x502, "__jsset_to", nullptr},
    {0, 0x504, "__jsset_kotode", nullptr},
    {0, 0x505, "__jsset_ga", nullptr},
    {0, 0x509, "__jsset_kara", nullptr},
    {0, 0x508, "__jsset_node", nullptr},
    {0, 0x60B, "__jsho_to", nullptr},
    {0, 0x701, "__jshotai_toiu", nullptr},
    {kModeJK, 0x60C, "__jsho_ka", nullptr},
    {0, 0x50E, "__jsset_and", nullptr},
    {0, 0xA01, "__juntai_no", "*__juntai_no(N)\n+$/\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x8F\x80\x91\xCC\x82\xCC/CON,ABS/\n=thing(N)"},  // *__juntai_no(N)\n+$/識別情報準体の/CON,ABS/\n=thing(N)
    {0, 0xC04, "__nominalized_quote", "*__nominalized_quote(N)\n+$/\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x8F\x80\x91\xCC\x82\xCC/ABS/CON/\n= \"\"(N)/UC/NODEF/NOINDEF/"},  // *__nominalized_quote(N)\n+$/識別情報準体の/ABS/CON/\n= \"\"(N)/UC/NODEF/NOINDEF/
    {0, 0x7FFF0000, "__jd_copula_da", "*__jd_copula_da(A,OO) \n+ 1/EQU/\x82\xAA 2/EQU/ \n= 1 be(V) 2 \n+ 1/V/\x82\xAA 2 \n= 1/to/ be(V) 2 \n+ 1/V/\x82\xAA 2 \n= 1/that/ be(V) 2"},  // *__jd_copula_da(A,OO) \n+ 1/EQU/が 2/EQU/ \n= 1 be(V) 2 \n+ 1/V/が 2 \n= 1/to/ be(V) 2 \n+ 1/V/が 2 \n= 1/that/ be(V) 2
    {0, 0x7FFF0001, "__jd_copula_da_simple", "*__jd_copula_da_simple(A,OO) \n+ 1/EQU/\x82\xAA 2/EQU/ \n= 1 be(V) 2"},  // *__jd_copula_da_simple(A,OO) \n+ 1/EQU/が 2/EQU/ \n= 1 be(V) 2
    {0, 0x7FFF0002, "__jd_copula_kotoda", "*__jd_copula_kotoda(A,OO)\n+ 1/EQU/\x82\xAA 2/EQU/\n= 1 be(V) 2\n+ 1/S/\x82\xAA 2\n= 1/that/ be(V) about(P) 2"},  // *__jd_copula_kotoda(A,OO)\n+ 1/EQU/が 2/EQU/\n= 1 be(V) 2\n+ 1/S/が 2\n= 1/that/ be(V) about(P) 2
    {0, 0x7FFF0003, "__jd_copula_suginai", "*__jd_copula_suginai(A,OO)\n+ 1/EQU/\x82\xAA 2/EQU/\n= 1 be(V) only(P) 2"},  // *__jd_copula_suginai(A,OO)\n+ 1/EQU/が 2/EQU/\n= 1 be(V) only(P) 2
    {0, 0xD000, "__jd_new_process", "*__jd_new_process(N) + = ''"},
    {0, 0x1001, "__jd_reru", "*__jd_reru(JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x8C\x83\x8B,OO) + 1 = 1/PAS/"},  // *__jd_reru(JD,受身助動詞レル,OO) + 1 = 1/PAS/
    {0, 0x1002, "__jd_rareru", "*__jd_rareru(JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x89\x83\x8C\x83\x8B,OO) + 1 = 1/PAS/"},  // *__jd_rareru(JD,受身助動詞ラレル,OO) + 1 = 1/PAS/
    {0, 0x1003, "__jd_retekuru", "*__jd_retekuru(JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x8C\x83\x65\x83\x4E\x83\x8B,OO) + 1 = have(AUX) 1/PAS/"},  // *__jd_retekuru(JD,受身助動詞レテクル,OO) + 1 = have(AUX) 1/PAS/
    {0, 0x1004, "__jd_ninaru", "*__jd_ninaru(JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x6A\x83\x69\x83\x8B,OO) + 1 = 1/PAS/"},  // *__jd_ninaru(JD,受身助動詞ニナル,OO) + 1 = 1/PAS/
    {0, 0x1005, "__jd_tearu", "*__jd_tearu(JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x41\x83\x8B,OO) + 1 = 1/PAS/"},  // *__jd_tearu(JD,受身助動詞テアル,OO) + 1 = 1/PAS/
    {0, 0x2001, "__jd_saseru", "*__jd_saseru(JD,OO) + 1 = make(V) 1/to/"},
    {0, 0x2002, "__jd_younisuru", "*__jd_younisuru(JD,OO) + 1 = make(V) 1/to/"},
    {0, 0x2006, "__jd_sasetehoshii", "*__jd_sasetehoshii(JD,OO) + 1/HUM,DIV/\x82\xAA 2/S/ = 1 want(V) 2/req-to/ "},  // *__jd_sasetehoshii(JD,OO) + 1/HUM,DIV/が 2/S/ = 1 want(V) 2/req-to/ 
    {0, 0x3001, "__jd_ta", "*__jd_ta(JD,\x8E\x9E\x90\xA7\x8F\x95\x93\xAE\x8E\x8C\x83\x5E,OO) + 1 $/\x89\xDF\x8B\x8E\x8A\xDC\x88\xD3/ = 1/aux_past/"},  // *__jd_ta(JD,時制助動詞タ,OO) + 1 $/過去含意/ = 1/aux_past/
    {0, 0x3002, "__jd_da_past", "*__jd_da_past(JD,\x8E\x9E\x90\xA7\x8F\x95\x93\xAE\x8E\x8C\x83\x5F,OO) + 1 $/\x89\xDF\x8B\x8E\x8A\xDC\x88\xD3/ = 1/aux_past/"},  // *__jd_da_past(JD,時制助動詞ダ,OO) + 1 $/過去含意/ = 1/aux_past/
    {0, 0x4001, "__jd_u", "*__jd_u(JD,\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x45,OO) + 1 = will(AUX) 1"},  // *__jd_u(JD,推量助動詞ウ,OO) + 1 = will(AUX) 1
    {0, 0x4002, "__jd_masho", "*__jd_masho(JD,\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x7D\x83\x56\x83\x87\x83\x45,OO) + 1 = \"let's\"(AUX) 1"},  // *__jd_masho(JD,推量助動詞マショウ,OO) + 1 = \"let's\"(AUX) 1
    {0, 0x4003, "__jd_beshi", "*__jd_beshi(JD,\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x78\x83\x56,OO) + 1 = should(AUX) 1/subj_should/"},  // *__jd_beshi(JD,推量助動詞ベシ,OO) + 1 = should(AUX) 1/subj_should/
    {0, 0x4004, "__jd_hazu", "*__jd_hazu(JD,\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x6E\x83\x59,OO) + 1 = should(AUX) 1"},  // *__jd_hazu(JD,推量助動詞ハズ,OO) + 1 = should(AUX) 1
    {0, 0x4005, "__jd_rashii", "*__jd_rashii(JD,\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x89\x83\x56\x83\x43,OO) + 1 = seem(V) 1/to/"},  // *__jd_rashii(JD,推量助動詞ラシイ,OO) + 1 = seem(V) 1/to/
    {0, 0x5001, "__jd_nai", "*__jd_nai(JD,\x91\xC5\x8F\xC1\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x43,OO) + 1 = 1/not/"},  // *__jd_nai(JD,打消助動詞ナイ,OO) + 1 = 1/not/
    {0, 0x6001, "__jd_mai", "*__jd_mai(JD,\x91\xC5\x8F\xC1\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x7D\x83\x43,OO) + 1 = will(AUX)/not/ 1"},  // *__jd_mai(JD,打消推量助動詞マイ,OO) + 1 = will(AUX)/not/ 1
    {0, 0x6002, "__jd_maji", "*__jd_maji(JD,\x91\xC5\x8F\xC1\x90\x84\x97\xCA\x8F\x95\x93\xAE\x8E\x8C\x83\x7D\x83\x57,OO) + 1 = will(AUX)/not/ 1"},  // *__jd_maji(JD,打消推量助動詞マジ,OO) + 1 = will(AUX)/not/ 1
    {0, 0x7001, "__jd_da", "*__jd_da(JD,\x92\x66\x92\xE8\x8F\x95\x93\xAE\x8E\x8C\x83\x5F,OO) + 1 = 1"},  // *__jd_da(JD,断定助動詞ダ,OO) + 1 = 1
    {0, 0x8001, "__jd_tai", "*__jd_tai(JD,\x8A\xF3\x96\x5D\x8F\x95\x93\xAE\x8E\x8C\x83\x5E\x83\x43,OO) + 1 = want(V) 1/to/"},  // *__jd_tai(JD,希望助動詞タイ,OO) + 1 = want(V) 1/to/
    {0, 0x8002, "__jd_tagaru", "*__jd_tagaru(JD,\x8A\xF3\x96\x5D\x8F\x95\x93\xAE\x8E\x8C\x83\x5E\x83\x4B\x83\x8B,OO) + 1 = want(V) 1/to/"},  // *__jd_tagaru(JD,希望助動詞タガル,OO) + 1 = want(V) 1/to/
    {0, 0x9001, "__jd_sou", "*__jd_sou(JD,\x97\x6C\x91\xD4\x8F\x95\x93\xAE\x8E\x8C\x83\x5C\x83\x45,OO) + 1 = seem(V) 1/to/"},  // *__jd_sou(JD,様態助動詞ソウ,OO) + 1 = seem(V) 1/to/
    {0, 0x9002, "__jd_nasasou", "*__jd_nasasou(JD,\x97\x6C\x91\xD4\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x54\x83\x5C\x83\x45,OO) + 1 = seem(V)/not/ 1/to/"},  // *__jd_nasasou(JD,様態助動詞ナサソウ,OO) + 1 = seem(V)/not/ 1/to/
    {0, 0xA001, "__jd_sou2", "*__jd_sou2(JD,\x93\x60\x95\xB7\x8F\x95\x93\xAE\x8E\x8C\x83\x5C\x83\x45,OO) + 1 = seem(V) 1/to"},  // *__jd_sou2(JD,伝聞助動詞ソウ,OO) + 1 = seem(V) 1/to
    {0, 0xB001, "__jd_you", "*__jd_you(JD,\x94\xE4\x8B\xB5\x8F\x95\x93\xAE\x8E\x8C\x83\x88\x83\x45,OO) + 1 = seem(V) 1/to/"},  // *__jd_you(JD,比況助動詞ヨウ,OO) + 1 = seem(V) 1/to/
    {0, 0xB002, "__jd_fu", "*__jd_fu(JD,\x94\xE4\x8B\xB5\x8F\x95\x93\xAE\x8E\x8C\x83\x74\x83\x45,OO) + 1 = seem(V) 1/to/"},  // *__jd_fu(JD,比況助動詞フウ,OO) + 1 = seem(V) 1/to/
    {0, 0xB003, "__jd_mitai", "*__jd_mitai(JD,\x94\xE4\x8B\xB5\x8F\x95\x93\xAE\x8E\x8C\x83\x7E\x83\x5E\x83\x43,OO) + 1 = seem(V) 1/to/"},  // *__jd_mitai(JD,比況助動詞ミタイ,OO) + 1 = seem(V) 1/to/
    {0, 0xB004, "__jd_gotoshi", "*__jd_gotoshi(JD,\x94\xE4\x8B\xB5\x8F\x95\x93\xAE\x8E\x8C\x83\x53\x83\x67\x83\x56,OO) + 1 = seem(V) 1/to/"},  // *__jd_gotoshi(JD,比況助動詞ゴトシ,OO) + 1 = seem(V) 1/to/
    {0, 0xE001, "__jd_nebanaranai", "*__jd_nebanaranai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6C\x83\x6F\x83\x69\x83\x89\x83\x69\x83\x43,OO) + 1 = must(AUX) 1/subj_should/"},  // *__jd_nebanaranai(JD,助動詞ネバナラナイ,OO) + 1 = must(AUX) 1/subj_should/
    {0, 0xE002, "__jd_temoyoi", "*__jd_temoyoi(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x82\x83\x88\x83\x43,OO) + 1 = may(AUX) 1/subj_should/"},  // *__jd_temoyoi(JD,助動詞テモヨイ,OO) + 1 = may(AUX) 1/subj_should/
    {0, 0xE003, "__jd_tehanaranai", "*__jd_tehanaranai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x6E\x83\x69\x83\x89\x83\x69\x83\x43,OO) + 1 = must(AUX)/not/ 1/subj_should/"},  // *__jd_tehanaranai(JD,助動詞テハナラナイ,OO) + 1 = must(AUX)/not/ 1/subj_should/
    {0, 0xE004, "__jd_nakutemoyoi", "*__jd_nakutemoyoi(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x4E\x83\x65\x83\x82\x83\x88\x83\x43,OO) + 1 = need(V)/not/ 1/to/subj_should/"},  // *__jd_nakutemoyoi(JD,助動詞ナクテモヨイ,OO) + 1 = need(V)/not/ 1/to/subj_should/
    {0, 0xE006, "__jd_nichigainai", "*__jd_nichigainai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6A\x83\x60\x83\x4B\x83\x43\x83\x69\x83\x43,OO) + 1 = must(AUX)/must_guess/ 1"},  // *__jd_nichigainai(JD,助動詞ニチガイナイ,OO) + 1 = must(AUX)/must_guess/ 1
    {0, 0xE007, "__jd_kotogadekiru", "*__jd_kotogadekiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x52\x83\x67\x83\x4B\x83\x66\x83\x4C\x83\x8B,OO) + 1 = can(AUX) 1"},  // *__jd_kotogadekiru(JD,助動詞コトガデキル,OO) + 1 = can(AUX) 1
    {0, 0xE008, "__jd_kotogadekinai", "*__jd_kotogadekinai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x52\x83\x67\x83\x4B\x83\x66\x83\x4C\x83\x69\x83\x43,OO) + 1 = can(AUX)/not/ 1"},  // *__jd_kotogadekinai(JD,助動詞コトガデキナイ,OO) + 1 = can(AUX)/not/ 1
    {0, 0xE009, "__jd_kamoshirenai", "*__jd_kamoshirenai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x4A\x83\x82\x83\x56\x83\x8C\x83\x69\x83\x43,OO) + 1 = may(AUX) 1"},  // *__jd_kamoshirenai(JD,助動詞カモシレナイ,OO) + 1 = may(AUX) 1
    {0, 0xE00A, "__jd_tohakagiranai", "*__jd_tohakagiranai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x67\x83\x6E\x83\x4A\x83\x4D\x83\x89\x83\x69\x83\x43,OO) + 1 = may(AUX)/not/ 1"},  // *__jd_tohakagiranai(JD,助動詞トハカギラナイ,OO) + 1 = may(AUX)/not/ 1
    {0, 0xE00B, "__jd_hazuda", "*__jd_hazuda(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6E\x83\x59\x83\x5F,OO) + 1 = should(AUX) 1"},  // *__jd_hazuda(JD,助動詞ハズダ,OO) + 1 = should(AUX) 1
    {0, 0xE00C, "__jd_hazuganai", "*__jd_hazuganai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6E\x83\x59\x83\x4B\x83\x69\x83\x43,OO) + 1 = can(AUX)/not/can_possibility/ 1"},  // *__jd_hazuganai(JD,助動詞ハズガナイ,OO) + 1 = can(AUX)/not/can_possibility/ 1
    {0, 0xE00D, "__jd_dekiru", "*__jd_dekiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x66\x83\x4C\x83\x8B,OO) + 1 = can(AUX) 1"},  // *__jd_dekiru(JD,助動詞デキル,OO) + 1 = can(AUX) 1
    {0, 0xE00E, "__jd_kanou", "*__jd_kanou(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x4A\x83\x6D\x83\x45,OO) + 1 = can(AUX) 1"},  // *__jd_kanou(JD,助動詞カノウ,OO) + 1 = can(AUX) 1
    {0, 0xE00F, "__jd_kaneru", "*__jd_kaneru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x4A\x83\x6C\x83\x8B,OO) + 1 = can(AUX)/not/can_possibility/ 1"},  // *__jd_kaneru(JD,助動詞カネル,OO) + 1 = can(AUX)/not/can_possibility/ 1
    {0, 0xE010, "__jd_tokoro", "*__jd_tokoro(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x67\x83\x52\x83\x8D,OO) + 1 = be(V) going 1/to/"},  // *__jd_tokoro(JD,助動詞トコロ,OO) + 1 = be(V) going 1/to/
    {0, 0xE012, "__jd_teiru", "*__jd_teiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x43\x83\x8B,OO) + 1 = 1"},  // *__jd_teiru(JD,助動詞テイル,OO) + 1 = 1
    {0, 0xE013, "__jd_shinko_teiru", "*__jd_shinko_teiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x90\x69\x8D\x73\x83\x65\x83\x43\x83\x8B,OO) + 1 = be(V) 1/ing/"},  // *__jd_shinko_teiru(JD,助動詞進行テイル,OO) + 1 = be(V) 1/ing/
    {0, 0xE015, "__jd_bekarazu", "*__jd_bekarazu(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x78\x83\x4A\x83\x89\x83\x59,OO) + 1 = should(AUX)/not/ 1/subj_should/"},  // *__jd_bekarazu(JD,助動詞ベカラズ,OO) + 1 = should(AUX)/not/ 1/subj_should/
    {0, 0xE016, "__jd_tsumori", "*__jd_tsumori(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x63\x83\x82\x83\x8A,OO) + 1 = intend(V) 1/to/"},  // *__jd_tsumori(JD,助動詞ツモリ,OO) + 1 = intend(V) 1/to/
    {0, 0xE017, "__jd_naitsumori", "*__jd_naitsumori(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x43\x83\x63\x83\x82\x83\x8A,OO) + 1 = intend(V)/not/ 1/to/"},  // *__jd_naitsumori(JD,助動詞ナイツモリ,OO) + 1 = intend(V)/not/ 1/to/
    {0, 0xE019, "__jd_tekudasai", "*__jd_tekudasai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x65\x83\x4E\x83\x5F\x83\x54\x83\x43,OO) + 1 = 1/please/"},  // *__jd_tekudasai(JD,助動詞テクダサイ,OO) + 1 = 1/please/
    {0, 0xE01A, "__jd_onegai", "*__jd_onegai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x49\x83\x6C\x83\x4B\x83\x43,OO) + 1 = 1/please/"},  // *__jd_onegai(JD,助動詞オネガイ,OO) + 1 = 1/please/
    {kModeJK, 0xE01B, "__jd_shinasai", "*__jd_shinasai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x56\x83\x69\x83\x54\x83\x43,OO) + 1 = 1/"},  // *__jd_shinasai(JD,助動詞シナサイ,OO) + 1 = 1/
    {0, 0xE01C, "__jd_youtoshiteiru", "*__jd_youtoshiteiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x88\x83\x45\x83\x67\x83\x56\x83\x65\x83\x43\x83\x8B,OO) + 1 = be(V) going 1/to/"},  // *__jd_youtoshiteiru(JD,助動詞ヨウトシテイル,OO) + 1 = be(V) going 1/to/
    {0, 0xE01D, "__jd_kangaeda", "*__jd_kangaeda(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x4A\x83\x93\x83\x4B\x83\x47\x83\x5F,OO) + 1 = be(V) planning 1/to/"},  // *__jd_kangaeda(JD,助動詞カンガエダ,OO) + 1 = be(V) planning 1/to/
    {0, 0xE01E, "__jd_shiteshimau", "*__jd_shiteshimau(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x56\x83\x65\x83\x56\x83\x7D\x83\x45,OO) + 1 = 1/past2pp/"},  // *__jd_shiteshimau(JD,助動詞シテシマウ,OO) + 1 = 1/past2pp/
    {kModeJC, 0xE01F, "__jd_kotogaaru", "*__jd_kotogaaru(JD,OO) + 1 = \x89\xC2\x94\x5C(AUX) 1"},  // *__jd_kotogaaru(JD,OO) + 1 = 可能(AUX) 1
    {0, 0xE020, "__jd_kotohaaru", "*__jd_kotohaaru(JD,OO) + 1 = can(AUX)/can_possibility/ 1"},
    {0, 0xE021, "__jd_kotomoaru", "*__jd_kotomoaru(JD,OO) + 1 = can(AUX)/can_possibility/ 1"},
    {0, 0xE022, "__jd_koroganai", "*__jd_koroganai(JD,OO) + 1 = 1/not/"},
    {0, 0xE023, "__jd_kotohanai", "*__jd_kotohanai(JD,OO) + 1 = 1/not/"},
    {0, 0xE024, "__jd_kotomonai", "*__jd_kotomonai(JD,OO) + 1 = need(V)/not/ 1/to/"},
    {0, 0xE027, "__jd_naru", "*__jd_naru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x8B,OO) + 1 = become(V) 1/omit_be/"},  // *__jd_naru(JD,助動詞ナル,OO) + 1 = become(V) 1/omit_be/
    {0, 0xE028, "__jd_natteshimau", "*__jd_natteshimau(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x69\x83\x62\x83\x65\x83\x56\x83\x7D\x83\x45,OO) + 1 = become(V) 1/omit_be/"},  // *__jd_natteshimau(JD,助動詞ナッテシマウ,OO) + 1 = become(V) 1/omit_be/
    {0, 0xE029, "__jd_shitemiru", "*__jd_shitemiru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x56\x83\x65\x83\x7E\x83\x8B,OO) + 1 = try(V) 1/to/"},  // *__jd_shitemiru(JD,助動詞シテミル,OO) + 1 = try(V) 1/to/
    {0, 0xE02A, "__jd_tsuzukeru", "*__jd_tsuzukeru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x63\x83\x64\x83\x50\x83\x8B,OO) + 1 = continue(V) 1/ing/"},  // *__jd_tsuzukeru(JD,助動詞ツヅケル,OO) + 1 = continue(V) 1/ing/
    {0, 0xE02B, "__jd_oeru", "*__jd_oeru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x49\x83\x47\x83\x8B,OO) + 1 = finish(V) 1/ing"},  // *__jd_oeru(JD,助動詞オエル,OO) + 1 = finish(V) 1/ing
    {0, 0xE02C, "__jd_owaru", "*__jd_owaru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x49\x83\x8F\x83\x8B,OO) + 1 = finish(V) 1/ing"},  // *__jd_owaru(JD,助動詞オワル,OO) + 1 = finish(V) 1/ing
    {0, 0xE02D, "__jd_oerareru", "*__jd_oerareru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x49\x83\x47\x83\x89\x83\x8C\x83\x8B,OO) + 1 = can(AUX) finish 1/ing"},  // *__jd_oerareru(JD,助動詞オエラレル,OO) + 1 = can(AUX) finish 1/ing
    {0, 0xE02E, "__jd_hajimeru", "*__jd_hajimeru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6E\x83\x57\x83\x81\x83\x8B,OO) + 1 = begin(V) 1/to/"},  // *__jd_hajimeru(JD,助動詞ハジメル,OO) + 1 = begin(V) 1/to/
    {0, 0xE02F, "__jd_hajimaru", "*__jd_hajimaru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6E\x83\x57\x83\x7D\x83\x8B,OO) + 1 = begin(V) 1/to/"},  // *__jd_hajimaru(JD,助動詞ハジマル,OO) + 1 = begin(V) 1/to/
    {0, 0xE030, "__jd_nikui", "*__jd_nikui(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x6A\x83\x4E\x83\x43,OO) + 1 = be(V) hard 1/to"},  // *__jd_nikui(JD,助動詞ニクイ,OO) + 1 = be(V) hard 1/to
    {0, 0xE031, "__jd_yasui", "*__jd_yasui(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x84\x83\x58\x83\x43,OO) + 1 = be(V) easy 1/to"},  // *__jd_yasui(JD,助動詞ヤスイ,OO) + 1 = be(V) easy 1/to
    {0, 0xE032, "__jd_shigachi", "*__jd_shigachi(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x56\x83\x4B\x83\x60,OO) + 1 = be(V) apt 1/to"},  // *__jd_shigachi(JD,助動詞シガチ,OO) + 1 = be(V) apt 1/to
    {0, 0xE033, "__jd_yoyuganai", "*__jd_yoyuganai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x88\x83\x86\x83\x45\x83\x4B\x83\x69\x83\x43,OO) + 1 = can(AUX)/not/ afford 1/to/"},  // *__jd_yoyuganai(JD,助動詞ヨユウガナイ,OO) + 1 = can(AUX)/not/ afford 1/to/
    {0, 0xE034, "__jd_keikougaaru", "*__jd_keikougaaru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x50\x83\x43\x83\x52\x83\x45\x83\x4B\x83\x41\x83\x8B,OO) + 1 = tend(V) 1/to/"},  // *__jd_keikougaaru(JD,助動詞ケイコウガアル,OO) + 1 = tend(V) 1/to/
    {0, 0xE035, "__jd_yotei", "*__jd_yotei(JD,\x8F\x95\x93\xAE\x8E\x8C\x97\x5C\x92\xE8,OO) + 1 = be(V) 1/to/"},  // *__jd_yotei(JD,助動詞予定,OO) + 1 = be(V) 1/to/
    {0, 0xE037, "__jd_shitahougayoi", "*__jd_shitahougayoi(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x56\x83\x5E\x83\x7A\x83\x45\x83\x4B\x83\x88\x83\x43,OO) + 1 = have(V)/aux_past/ better 1/to/"},  // *__jd_shitahougayoi(JD,助動詞シタホウガヨイ,OO) + 1 = have(V)/aux_past/ better 1/to/
    {0, 0xE03B, "__jd_kakeru", "*__jd_kakeru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x4A\x83\x50\x83\x8B,OO) + 1 = be(V) about 1/to/"},  // *__jd_kakeru(JD,助動詞カケル,OO) + 1 = be(V) about 1/to/
    {0, 0xE03C, "__jd_surudakedeyoi", "*__jd_surudakedeyoi(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x58\x83\x8B\x83\x5F\x83\x50\x83\x66\x83\x88\x83\x43,OO) + 1 = have(V) only 1/to/"},  // *__jd_surudakedeyoi(JD,助動詞スルダケデヨイ,OO) + 1 = have(V) only 1/to/
    {0, 0xE03D, "__jd_sezaruwoenai", "*__jd_sezaruwoenai(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x5A\x83\x55\x83\x8B\x83\x92\x83\x47\x83\x69\x83\x43,OO) + 1 = can(AUX)/not/can_possibility/ but(AUX) 1"},  // *__jd_sezaruwoenai(JD,助動詞セザルヲエナイ,OO) + 1 = can(AUX)/not/can_possibility/ but(AUX) 1
    {0, 0xE03E, "__jd_sezunihairarenu", "*__jd_sezunihairarenu(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x5A\x83\x59\x83\x6A\x83\x6E\x83\x43\x83\x89\x83\x8C\x83\x6B,OO) + 1 = can(AUX)/not/can_possibility/ help 1/ing/"},  // *__jd_sezunihairarenu(JD,助動詞セズニハイラレヌ,OO) + 1 = can(AUX)/not/can_possibility/ help 1/ing/
    {0, 0xE041, "__jd_irai", "*__jd_irai(JD,\x8F\x95\x93\xAE\x8E\x8C\x88\xCB\x97\x8A,OO) + 1 = will(AUX) 1"},  // *__jd_irai(JD,助動詞依頼,OO) + 1 = will(AUX) 1
    {0, 0xE042, "__jd_teinei_irai", "*__jd_teinei_irai(JD,\x8F\x95\x93\xAE\x8E\x8C\x92\x9A\x94\x4A\x88\xCB\x97\x8A,OO) + 1 = would(AUX) 1"},  // *__jd_teinei_irai(JD,助動詞丁寧依頼,OO) + 1 = would(AUX) 1
    {0, 0xE043, "__jd_arigatou", "*__jd_arigatou(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x41\x83\x8A\x83\x4B\x83\x67\x83\x45,OO) + 1\x82\xAA = \"thank you\"(AUX) for 1/ing/"},  // *__jd_arigatou(JD,助動詞アリガトウ,OO) + 1が = \"thank you\"(AUX) for 1/ing/
    {0, 0xE044, "__jd_totemoarigatou", "*__jd_totemoarigatou(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x67\x83\x65\x83\x82\x83\x41\x83\x8A\x83\x4B\x83\x67\x83\x45,OO) + 1\x82\xAA = \"thank you very much\"(AUX) for 1/ing/"},  // *__jd_totemoarigatou(JD,助動詞トテモアリガトウ,OO) + 1が = \"thank you very much\"(AUX) for 1/ing/
    {0, 0xE047, "__jd_seishi", "*__jd_seishi(JD,\x8F\x95\x93\xAE\x8E\x8C\x90\xA7\x8E\x7E,OO) + 1 = 1/not/"},  // *__jd_seishi(JD,助動詞制止,OO) + 1 = 1/not/
    {0, 0xE048, "__jd_teinei_seishi", "*__jd_teinei_seishi(JD,\x8F\x95\x93\xAE\x8E\x8C\x92\x9A\x94\x4A\x90\xA7\x8E\x7E,OO) + 1 = 1/not/please/"},  // *__jd_teinei_seishi(JD,助動詞丁寧制止,OO) + 1 = 1/not/please/
    {0, 0xE049, "__jd_kyoka_irai", "*__jd_kyoka_irai(JD/\x8B\x5E\x96\xE2\x82\x68\x8E\xE5\x8C\xEA/,OO) + 1 = may(AUX)/may_allow/ 1"},  // *__jd_kyoka_irai(JD/疑問Ｉ主語/,OO) + 1 = may(AUX)/may_allow/ 1
    {0, 0xE04B, "__jd_youninaru", "*__jd_youninaru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x88\x83\x45\x83\x6A\x83\x69\x83\x8B,OO) + 1 = come(V) 1/to/"},  // *__jd_youninaru(JD,助動詞ヨウニナル,OO) + 1 = come(V) 1/to/
    {0, 0xE04C, "__jd_monotosuru", "*__jd_monotosuru(JD,\x8F\x95\x93\xAE\x8E\x8C\x83\x82\x83\x6D\x83\x67\x83\x58\x83\x8B,OO) + 1 = shall(AUX) 1"},  // *__jd_monotosuru(JD,助動詞モノトスル,OO) + 1 = shall(AUX) 1
    {0, 0xE04D, "__jd_honor", "*__jd_honor(JD,\x8F\x95\x93\xAE\x8E\x8C\x91\xB8\x8C\x68,OO) + 1 = 1"},  // *__jd_honor(JD,助動詞尊敬,OO) + 1 = 1
    {0, 0xE051, "__jd_ignore", "*__jd_ignore(JD,OO) + 1 = 1"},
    {0, 0x7FFF0004, "__jd_masen_shall", "*__jd_masen_shall(JD,OO)\n+ 1\n= shall(AUX) 1\n+ 1/SUBJ/\n= 1/not/"},
    {0, 0xE04E, "__jd_from_causative", "*__jd_from_causative(JD,OO)\n+ 1\n= allow(V) 1/to/"},
    {0, 0x7FFF0005, "__jd_copula_karada", "*__jd_copula_karada(A,OO)\n+ 1/ABS/\x82\xCD 2/S/\n= 1 be(V) 2"},  // *__jd_copula_karada(A,OO)\n+ 1/ABS/は 2/S/\n= 1 be(V) 2
    {0, 0x7FFF0006, "__jd_copula_tameda", "*__jd_copula_tameda(A,OO)\n+ 1/ABS/\x82\xCD 2/S/\n= 1 be(V) 2"},  // *__jd_copula_tameda(A,OO)\n+ 1/ABS/は 2/S/\n= 1 be(V) 2
    {0, 0xE2, "__symbol_open_paren", "*__symbol_open_paren(SYM,\x83\x4A\x83\x62\x83\x52\x8A\x4A) + = \"\"(N)/UC/NODEF/NOINDEF/"},  // *__symbol_open_paren(SYM,カッコ開) + = \"\"(N)/UC/NODEF/NOINDEF/
    {0, 0xE3, "__symbol_close_paren", "*__symbol_close_paren(SYM,\x83\x4A\x83\x62\x83\x52\x95\xC2) + = \"\"(N)/UC/NODEF/NOINDEF/"},  // *__symbol_close_paren(SYM,カッコ閉) + = \"\"(N)/UC/NODEF/NOINDEF/
    {0, 0x7FFF0008, "__paren_phrase_n", "*__paren_phrase_n(N) + = \"\"(N)/UC/NODEF/NOINDEF/"},
    {kModeJE, 0x7FFF000A, "__loct_dai_gou", "*__loct_dai_gou(N) + = \"No.\"(N,\"Nos.\")"},
    {kModeJC, 0x7FFF000B, "__neg_mei", "*__neg_mei(N) + = \"\x96\x76\""},  // *__neg_mei(N) + = \"没\"
    {kModeJC, 0x7FFF000C, "__neg_bu", "*__neg_bu(N) + = \"\x95\x73\""},  // *__neg_bu(N) + = \"不\"
    {kModeJC, 0x7FFF000D, "__fut_jiang", "*__fut_jiang(N) + = \"\x8F\xAB\""},  // *__fut_jiang(N) + = \"将\"
    {0, 0, nullptr, nullptr},
};

// One compiled record. The entry is the rule as compiled, and variants holds either nothing or
// exactly two prepared copies, in an order that GetBuiltinEntry relies on. Both are held through
// unique_ptr, so moving a slot into the map does not move the entries themselves.
struct BuiltinEntrySlot {
    // Set in every slot of the map, because a record that fails to compile gets no slot; the
    // look-ups dereference it without a test for that reason.
    std::unique_ptr<JDEntry> entry;
    std::vector<std::unique_ptr<JDEntry>> variants;  // Chinese mode: simplified, traditional
};

// The process-wide store of compiled records. Adding to a std::map does not move the slots already
// there, so pointers handed out by the getters stay good while slots are added.
struct BuiltinEntryMap {
    // The key is the record's code. The largest codes in the table, those from 0x7FFF0000 up,
    // still fit a signed 32-bit key as positive numbers.
    std::map<std::int32_t, BuiltinEntrySlot> slots;
    // Tells a finished installation from one that has not run. The size of slots could not, since
    // a run in which no record compiled would leave the map empty as well.
    bool installed = false;
};

// The map is constructed at the first call, so code that runs during static initialisation can
// reach it regardless of the order in which source files are initialised. It is returned by
// reference and every function here works on the same one.
BuiltinEntryMap& Map()
{
    static BuiltinEntryMap map;
    return map;
}

// Gives one bit, never a combination. The modes are asked in this order, and the first that holds
// decides.
std::uint32_t CurrentModeBit()
{
    if (IsJCMode())
        return kModeJC;
    if (IsJKMode())
        return kModeJK;
    if (IsJTMode())
        return kModeJT;
    // English is what remains when none of the other three modes is on; it is not asked for by a
    // test of its own.
    return kModeJE;
}

// Makes the two copies that Chinese mode needs from the compiled entry. Outside that mode the slot
// keeps its plain entry only.
void PrepareBuiltinVariants(BuiltinEntrySlot& slot)
{
    // The second test keeps a repeated call from adding two more copies: GetBuiltinEntry accepts
    // exactly two and would otherwise fall back to the plain entry.
    if (!IsJCMode() || !slot.variants.empty())
        return;
    // The order of the forms fixes the indexes: form 0 becomes variants[0] and form 101 becomes
    // variants[1], which is how GetBuiltinEntry picks them. Turning the list round would swap the
    // two scripts without any error.
    for (int form : {0, 101}) {
        // Each form starts from its own copy of the compiled entry, so preparing the first form
        // has no effect on the second, and slot.entry stays as it was compiled.
        auto variant = std::make_unique<JDEntry>(*slot.entry);
        PrepareEntryTranslations(*variant, form);
        slot.variants.push_back(std::move(variant));
    }
}

// An entry and each of its patterns carry separate origin fields. Both are written, because code
// that reads the origin from a pattern would otherwise see a different value than code that reads
// it from the entry.
void StampOrigin(JDEntry& entry, const JDOrigin& origin)
{
    entry.origin = origin;
    for (JDPattern& pattern : entry.patterns)
        pattern.origin = origin;
}

// The dictionary set names no default origin of its own; look-ups stamp this one.
constexpr JDOrigin kDefaultOrigin{0, -1, -1};

// Goes through GetBuiltinEntry, so the copy has the default origin and, with both variants present
// in Chinese mode, the form that is current at the time of the call. A later change of form does
// not reach a copy already made. Null when the code has no slot; no fallback is tried.
std::unique_ptr<JDEntry> CopyOf(std::int32_t code)
{
    const JDEntry* entry = GetBuiltinEntry(code);
    if (entry == nullptr)
        return nullptr;
    // A separate entry that belongs to the caller, unlike the pointer from GetBuiltinEntry, which
    // stays the map's.
    auto copy = std::make_unique<JDEntry>();
    *copy = *entry;
    return copy;
}

}  // namespace

// Gives the first record without a count. A reader walks on until it meets code 0, as
// InstallBuiltinRules does, so the closing record must stay last and no real record may use code
// 0.
const BuiltinRuleRecord* BuiltinRuleRecords()
{
    return kRecords;
}

// The set is not consulted: the answer is {0, -1, -1} for any set. It is also the origin that
// look-ups write again later, so compiling and looking up agree.
JDOrigin BuiltinDefaultOrigin(const JDDictSet&)
{
    return kDefaultOrigin;
}

// Fills the map from the table, one record after another. A record is passed over when its mode
// does not fit, when it does not compile or when its code is already taken; none of these stops
// the run or is reported to the caller.
void InstallBuiltinRules(JDDictSet& set)
{
    BuiltinEntryMap& map = Map();
    // Installation happens once for the process. A later call with another dictionary set, or
    // after the language mode has changed, returns here and leaves the entries of the first run in
    // place.
    if (map.installed)
        return;
    // One lexer serves all records and is released when the function returns.
    const std::unique_ptr<JDLexer> lexer = JDLexer::CreateDefault();
    // Read once before the loop, so the whole table is filtered for the same mode.
    const std::uint32_t modeBit = CurrentModeBit();
    for (const BuiltinRuleRecord* record = kRecords; record->code != 0; ++record) {
        // A record with modes 0 passes everywhere. One with kModeJC (2) passes in Chinese mode,
        // where 2 & 2 is 2, and is skipped in Korean mode, where 2 & 4 is 0.
        if (record->modes != 0 && !(record->modes & modeBit))
            continue;
        // The closing record has a null name, from which no string may be built. The loop
        // condition tests the code first, so that record never gets here.
        std::string name = record->name;
        // The source texts put a star in front of the entry's name, as in *__jd_ta(...). The
        // compile step gets the name without it, whichever way the record spells it.
        if (!name.empty() && name[0] == '*')
            name.erase(0, 1);
        auto entry = std::make_unique<JDEntry>();
        // Some records have no source text and pass null here, which leaves the name and the
        // dictionary set to identify the entry. When compiling fails, the record gets no slot, its
        // half-made entry is freed, and later look-ups of its code give null or the caller's
        // fallback.
        if (!CompileBuiltinEntry(name, set, *entry, BuiltinDefaultOrigin(set), *lexer, record->source))
            continue;
        BuiltinEntrySlot slot;
        slot.entry = std::move(entry);
        // Done while the slot is still local, so a slot enters the map complete; look-ups do not
        // build missing variants.
        PrepareBuiltinVariants(slot);
        // The first record with a code wins, because try_emplace leaves an existing slot alone.
        // The table relies on this for 0x10F: in Chinese mode __jskak_dur comes first and is kept,
        // and the general record after it, __jskak_ni, is compiled but dropped. In the other modes
        // the first is filtered out and __jskak_ni is stored. A mode's special record therefore
        // has to stand before the general one.
        map.slots.try_emplace(record->code, std::move(slot));
    }
    // Set last, after the whole table has been walked, and also when some records failed.
    map.installed = true;
}

// True says that the table has been processed, not that a given code is present: records of other
// modes and records that did not compile have no slot, so results of the getters still need a null
// test.
bool BuiltinRulesInstalled()
{
    return Map().installed;
}

// Finds the entry for a code, or for fallback when code has no slot, and null when neither has
// one. The pointer leads into the shared map and must not be deleted, and what a caller changes
// through it is seen by later look-ups of the same code. Code that wants to alter an entry for one
// phrase should work on a copy.
JDEntry* GetBuiltinEntry(std::int32_t code, std::int32_t fallback)
{
    auto& slots = Map().slots;
    auto at = slots.find(code);
    // A fallback of 0 means that there is none. It cannot hide a real entry, since code 0 ends the
    // table and is never stored. The fallback is tried only when code is missing, not when its
    // entry is unsuitable in some other way.
    if (at == slots.end() && fallback != 0)
        at = slots.find(fallback);
    if (at == slots.end())
        return nullptr;
    BuiltinEntrySlot& slot = at->second;
    if (IsJCMode()) {
        // A slot that was filled while another mode was on has no variants, as
        // PrepareBuiltinVariants does nothing there. The plain entry then answers, which avoids
        // indexing an empty vector below.
        if (slot.variants.size() != 2)
            return slot.entry.get();
        // Form 101 takes the second copy and any other value the first. The form is asked at each
        // look-up, so switching it takes effect at once without installing again, but an entry
        // pointer kept from before the switch still leads to the old form.
        JDEntry& variant = *slot.variants[GetCharForm() == 101 ? 1 : 0];
        // Written at every look-up rather than once at installation, so an origin that a caller
        // has put into the shared entry is replaced the next time the entry is fetched this way.
        StampOrigin(variant, kDefaultOrigin);
        return &variant;
    }
    StampOrigin(*slot.entry, kDefaultOrigin);
    return slot.entry.get();
}

// For callers that want some case entry even for a code without a record: the entry of
// kBuiltinFreeHa stands in. The result is still null when that one is absent too, for example
// before installation.
JDEntry* GetBuiltinCaseEntry(std::int32_t code)
{
    if (JDEntry* entry = GetBuiltinEntry(code))
        return entry;
    return GetBuiltinEntry(kBuiltinFreeHa);
}

JDEntry* GetParenPhraseEntry()
{
    return GetBuiltinEntry(kBuiltinParenPhrase);
}

// Gives the first element with a word from the translation at position {1, 1}; other translations
// of the entry are not searched. The pointer leads into the shared entry, so it is good only as
// long as that entry's translations are left as they are. In Chinese mode it belongs to the copy
// for the form that was current at the call.
const JDTransElem* GetBuiltinTranslationItem(std::int32_t code, std::int32_t fallback)
{
    const JDEntry* entry = GetBuiltinEntry(code, fallback);
    if (entry == nullptr)
        return nullptr;
    const JDTrans* trans = entry->GetTransAt(JDTransPos{1, 1});
    if (trans == nullptr)
        return nullptr;
    // Elements can come without a word and are passed over. When none has one, the result is null,
    // just as for a missing entry or a missing translation, and the caller cannot tell these cases
    // apart.
    for (const JDTransElem& elem : trans->elems)
        if (elem.word)
            return &elem;
    return nullptr;
}

// Returns the text by value, so unlike the element pointer it stays usable whatever happens to the
// entry later. Nothing found gives an empty string.
std::string GetBuiltinWord(std::int32_t code, std::int32_t fallback)
{
    const JDTransElem* elem = GetBuiltinTranslationItem(code, fallback);
    // The word needs no test of its own, because GetBuiltinTranslationItem returns only elements
    // that have one.
    return elem != nullptr ? elem->word->text : std::string();
}

// These five functions repeat the codes of their table records as plain numbers, so a code changed
// in the table has to be changed here as well. This record has three patterns: one with EQU on
// both cases, and two for a V case that differ in to and that. Each call makes a new copy, null
// when the record has no slot.
std::unique_ptr<JDEntry> NewBuiltinCopulaDa() { return CopyOf(0x7FFF0000); }
// Has just the first of the three patterns of __jd_copula_da, the one with EQU on both cases, so a
// copy offers no reading with a V case.
std::unique_ptr<JDEntry> NewBuiltinCopulaDaSimple() { return CopyOf(0x7FFF0001); }
// Adds to the EQU pattern a second one for an S case, whose translation puts about after be:
// 1/that/ be(V) about(P) 2.
std::unique_ptr<JDEntry> NewBuiltinCopulaKotoda() { return CopyOf(0x7FFF0002); }
// A single EQU pattern whose translation has only between be and the second case.
std::unique_ptr<JDEntry> NewBuiltinCopulaSuginai() { return CopyOf(0x7FFF0003); }
// Holds two patterns: one without conditions on its case that gives shall, and one that asks for
// SUBJ and gives a plain negation. The caller gets both and has to choose between them.
std::unique_ptr<JDEntry> NewBuiltinMasenShall() { return CopyOf(0x7FFF0004); }
