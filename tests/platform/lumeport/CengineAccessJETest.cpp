/*
 * Checks how a document mode is packed into one colon-separated string and how both access classes
 * turn down requests they cannot serve. A refusal shows in two steps: Request returns 0, and
 * GetResultCode, read afterwards on the same object, gives the reason. The last test also checks
 * which of those reasons CmsgApi counts as server errors.
 */
#include "lumeport/CengineAccessJE.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "notifex/CmsgApi.h"

namespace {

DengineModeJE newDocumentMode()
{
    DengineModeJE mode;
    mode.article = 0;
    mode.unknownRoman = 0;
    mode.useLearnDic = 1;
    mode.notShort = 0;
    mode.syugo = 1;
    mode.siteiru = 1;
    mode.syugoIndex = 1;
    mode.subjectList = "[S],I,you,it,he,she,we,they";
    mode.objectIndex = 1;
    mode.objectList = ",it,you,them,us,me,him,her,that";
    return mode;
}

TEST(CengineAccessJE, ModeStringIsTheEnginesCompactForm)
{
    // The third field packs five settings as single digits in the order useLearnDic, notShort,
    // syugo, siteiru, syugoIndex, so 1, 0, 1, 1, 1 gives 10111.
    EXPECT_EQ(CengineAccessJE::MakeModeString(newDocumentMode()),
              "A0:X0:10111:[S],I,you,it,he,she,we,they:1:,it,you,them,us,me,him,her,that");
    DengineModeJE mode = newDocumentMode();
    mode.article = 1;
    mode.unknownRoman = 1;
    mode.notShort = 1;
    mode.syugo = 5;  // omitted subject, imperative form 2
    mode.siteiru = 7;  // anything else is the perfect
    mode.syugoIndex = 0;
    mode.subjectList = "my:word,I";
    mode.objectIndex = 0;
    // A siteiru of 7 is written as 3, which makes the digits 1, 1, 5, 3, 0.
    EXPECT_EQ(CengineAccessJE::MakeModeString(mode), "A1:X1:11530:myword,I:0:,it,you,them,us,me,him,her,that")
        << "a colon would end the list early, so it is dropped";
}

TEST(CengineAccessJE, UnknownRequestsAndMissingParametersAreRefused)
{
    CengineAccessJE access;
    CengineAccessParam param;
    EXPECT_EQ(access.Request(99, &param), 0);
    EXPECT_EQ(access.GetResultCode(), EengineResult::kNotOffered);
    // A known request with a null parameter gets a different code from an unknown request number.
    EXPECT_EQ(access.Request(EengineRequest::kSetAttributeMode, nullptr), 0);
    EXPECT_EQ(access.GetResultCode(), EengineResult::kUnknownRequest);
}

TEST(CengineAccessEJ, EveryRequestIsRefusedAsAServerError)
{
    CengineAccessEJ access;
    CengineAccessParam param;
    for (int request : {EengineRequest::kSetAttributeMode, EengineRequest::kSetDictionaries, EengineRequest::kGetDictInfo}) {
        EXPECT_EQ(access.Request(request, &param), 0);
        EXPECT_EQ(access.GetResultCode(), EengineResult::kNoEJEngine);
    }
    EXPECT_TRUE(CmsgApi::IsServerError(EengineResult::kNoEJEngine));
    EXPECT_FALSE(CmsgApi::IsServerError(-4021));
    // An engine that refuses a request failed itself: no dictionary message follows.
    EXPECT_TRUE(CmsgApi::IsServerError(EengineResult::kNotOffered));
}

}  // namespace
