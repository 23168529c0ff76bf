// CWxDialogBuilder: turns a dialog template into wxWidgets widgets laid out with sizers: a
// grid-bag sizer for the template's grid (group boxes nest their own), a row of buttons along
// the bottom or a column at the right, sizes from dialog units. Every widget gets its peer.
#pragma once

#include "platform/window/CWndPeer.h"

#include <memory>

class CDialogTemplate;
class CWxHost;
class wxWindow;

class CWxDialogBuilder
{
public:
    explicit CWxDialogBuilder(CWxHost& host) : m_host(host) {}

    /// The dialog's peer with its controls; a child dialog is a panel inside parent.
    std::unique_ptr<CWndPeer> Build(const CDialogTemplate& tpl, CWndPeer* parent, bool child);

private:
    CWxHost& m_host;
};
