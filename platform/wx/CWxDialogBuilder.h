// CWxDialogBuilder: turns a dialog template into wxWidgets widgets laid out with sizers: a
// grid-bag sizer for the template's grid (group boxes nest their own), a row of buttons along
// the bottom or a column at the right, sizes from dialog units. Every widget gets its peer.
#pragma once

#include "platform/window/CWndPeer.h"

#include <memory>
#include <optional>

class CDialogTemplate;
class CWxHost;
class wxWindow;

class CWxDialogBuilder
{
public:
    explicit CWxDialogBuilder(CWxHost& host) : m_host(host) {}

    /// The dialog's peer with its controls; a child dialog is a panel inside parent.
    std::unique_ptr<CWndPeer> Build(const CDialogTemplate& tpl, CWndPeer* parent, bool child);

    /// The outer height of the top-level window Build makes from tpl, found without making its
    /// controls. Nothing when the toolkit chooses a control's height: a control without both
    /// sides in the template, a spin button, a shared cell, a collapsible group, buttons at
    /// the side.
    static std::optional<int> MeasureWindowHeight(const CDialogTemplate& tpl, CWndPeer* parent);

private:
    CWxHost& m_host;
};
