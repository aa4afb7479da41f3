/*
 * Connects the edit control's command interface to the factories of the command layer.
 * CommandLayerFactories returns the function that makes a factory for a requested kind; the
 * adapter around it then runs commands by id, copying the parameter block into the command layer's
 * form and taking one word back as the result.
 */
#include "modules/edit/CeditNCmdAdapter.h"

#include "modules/cmd/CcmdAttr.h"
#include "modules/cmd/CcmdEdit.h"
#include "modules/cmd/CcmdFind.h"
#include "modules/cmd/CcmdTdic.h"
#include "modules/cmd/CcmdTrm.h"
#include "modules/cmd/CcmdTrs.h"

#include <algorithm>

DcmdParam ToCmdParam(const DeditNCmdParam& param)
{
    DcmdParam out;
    for (size_t i = 0; i < DcmdParam::kWords && i < param.words.size(); ++i) out.words[i] = param.words[i];
    // The count is the full block however many words were copied, so the command may use the words
    // after them too.
    out.count = DcmdParam::kWords;
    return out;
}

DeditNCmdParam FromCmdParam(const DcmdParam& param)
{
    DeditNCmdParam out;
    // A count larger than the block is cut down, so the loop stays inside both arrays.
    const size_t n = std::min(param.count, DcmdParam::kWords);
    for (size_t i = 0; i < n && i < out.words.size(); ++i) out.words[i] = static_cast<int32_t>(param.words[i]);
    return out;
}

EcmdFactory ToCmdFactory(EeditNFactory which)
{
    switch (which) {
    case EeditNFactory::kEdit: return EcmdFactory::Edit;
    case EeditNFactory::kFind: return EcmdFactory::Find;
    case EeditNFactory::kTrs: return EcmdFactory::Trs;
    case EeditNFactory::kAttr: return EcmdFactory::Attr;
    case EeditNFactory::kTrm: return EcmdFactory::Trm;
    case EeditNFactory::kTdic: return EcmdFactory::Tdic;
    }
    return EcmdFactory::Edit;
}

int32_t CeditNCmdFactoryAdapter::Execute(int32_t id, const DeditNCmdParam* param)
{
    if (!param) {
        m_factory->Execute(id, nullptr);
        return 0;
    }
    DcmdParam block = ToCmdParam(*param);
    m_factory->Execute(id, &block);
    // The command works on a copy, and of that copy only word 11 comes back; changes to the other
    // words do not reach the caller's parameter.
    return static_cast<int32_t>(block.words[11]);
}

std::unique_ptr<CcmdFactory> MakeCmdFactory(EcmdFactory which, CcmdEditLink* edit)
{
    // The others stay stand-ins until their commands are there.
    switch (which) {
    case EcmdFactory::Trs: return std::make_unique<CcmdTrsFactory>(edit);
    case EcmdFactory::Find: return std::make_unique<CcmdFindFactory>(edit);
    case EcmdFactory::Attr: return std::make_unique<CcmdAttrFactory>(edit);
    case EcmdFactory::Edit: return std::make_unique<CcmdEditFactory>(edit);
    case EcmdFactory::Trm: return std::make_unique<CcmdTrmFactory>(edit);
    case EcmdFactory::Tdic: return std::make_unique<CcmdTdicFactory>(edit);
    default: return nullptr;
    }
}

CtaMiroEdit::FactoryMaker CommandLayerFactories(CcmdEditLink* edit, CeditNCmdMaker make)
{
    // The function keeps the plain edit pointer and passes it to the maker at each call, so the
    // link must live as long as factories are made from it.
    return [edit, make = std::move(make)](EeditNFactory which, CtaMiroEdit&) -> std::unique_ptr<IeditNCmdFactory> {
        std::unique_ptr<CcmdFactory> factory = make ? make(ToCmdFactory(which), edit) : nullptr;
        // Taken when no maker was given or the maker returned null, so the control gets a factory
        // object in either case.
        if (!factory) return std::make_unique<CeditNRecordingFactory>();
        return std::make_unique<CeditNCmdFactoryAdapter>(std::move(factory));
    };
}
