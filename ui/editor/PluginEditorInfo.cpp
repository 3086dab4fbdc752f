// The "i" button's About / News / Shortcuts dialog. The dialog window owns its
// content and keeps no link to the editor, so it may outlive the editor that
// opened it. Message thread.
#include "ui/editor/PluginEditor.h"

#include "ui/editor/InfoPageTexts.h"
#include "ui/editor/TabbedInfoContent.h"

void WendrelixAudioProcessorEditor::wireInfoButton()
{
    infoButton.onClick = [this] { showInfoDialog(); };
}

void WendrelixAudioProcessorEditor::showInfoDialog()
{
    TabbedInfoContent::launch (InfoPageTexts::about(), InfoPageTexts::news(), InfoPageTexts::shortcuts());
}
