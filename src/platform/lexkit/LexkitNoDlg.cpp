// A build without windows shows no tool dialogs.
#include "lexkit/Lexkit.h"

CdicToolDlgs::CdicToolDlgs(void* parent, CengineWorker* worker, std::string userFolder)
    : m_pParent(parent), m_pWorker(worker), m_strUserFolder(std::move(userFolder))
{
}
void CdicToolDlgs::CreateDicCompDlg() {}
void CdicToolDlgs::CreateDicConvDlg() {}
void CdicToolDlgs::CreateDicDecompDlg() {}
