// The editor's preset bar: the preset menu and stepping over the preset
// folder, loading, saving, deleting and choosing the folder, with their
// dialogs. Message thread. Dialogs, the menu and the folder chooser answer
// later; their answers find out first whether the editor is still there.
#include "ui/editor/PluginEditor.h"

#include "ui/editor/PresetFiles.h"
#include "ui/editor/PresetNames.h"
#include "ui/editor/PresetSettings.h"
#include "ui/editor/PresetTree.h"

namespace
{
const juce::String kNoPresetText ("-- Presets --");

// Why a chosen file was refused, in words for the notice ("\"name\" " + this
// + " and was not loaded."); empty when there is nothing to say.
juce::String refusalReason (XmlRefusal why)
{
    switch (why)
    {
        case XmlRefusal::notRegularFile: return "is not a regular file (perhaps a pipe or a device)";
        case XmlRefusal::tooLarge:       return "is too large to be a preset";
        case XmlRefusal::declaration:    return "holds a document type or entity declaration, which no preset has,";
        case XmlRefusal::tooDeep:        return "is nested too deeply to be a preset";
        case XmlRefusal::none:
        case XmlRefusal::missing:
        case XmlRefusal::unreadable:
        case XmlRefusal::malformed:      break;
    }
    return {};
}
} // namespace

void WendrelixAudioProcessorEditor::setUpPresetBrowser()
{
    PresetSettings::open (settings);
    presetFolder = PresetSettings::folderToUse (settings);
    presetFolder.createDirectory();

    // The stored path comes with a host project, so it names the current
    // preset only when it is a preset inside the folder.
    showCurrentPreset (PresetFiles::presetFromStoredPath (processorRef.lastPresetPath, presetFolder));

    presetNameButton.onClick = [this] { showPresetMenu(); };
    presetPrevButton.onClick = [this] { stepPreset (-1); };
    presetNextButton.onClick = [this] { stepPreset (+1); };
    saveButton.onClick = [this] { savePresetAs(); };
    deleteButton.onClick = [this] { deleteCurrentPreset(); };
    folderButton.onClick = [this] { choosePresetFolder(); };
    folderResetButton.onClick = [this] { resetPresetFolder(); };
}

void WendrelixAudioProcessorEditor::closePresetWindows()
{
    // They use this editor's styles, so they can't outlive it.
    delete presetDialogWindow.getComponent();
    presetFolderChooser.reset();

    // An open preset menu (and its sub-menus) draws with presetLnf; it would
    // close by itself only once the mouse moves.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        if (auto* window = desktop.getComponent (i); window != nullptr && &window->getLookAndFeel() == &presetLnf)
        {
            window->setLookAndFeel (nullptr);
            window->exitModalState (0);
        }
    }
}

void WendrelixAudioProcessorEditor::showCurrentPreset (const juce::File& file)
{
    currentPresetFile = file;
    presetNameButton.setButtonText (file == juce::File() ? kNoPresetText
                                                         : PresetNames::shown (file.getFileNameWithoutExtension()));
}

// ---- Menu and stepping ----

void WendrelixAudioProcessorEditor::collectPresetFiles (juce::Array<juce::File>& list, const juce::File& folder) const
{
    PresetTree::scan (folder, presetScanBudget()).appendPresets (list);
}

void WendrelixAudioProcessorEditor::showPresetMenu()
{
    const auto tree = PresetTree::scan (presetFolder, presetScanBudget());
    auto menu = tree.buildMenu (currentPresetFile);

    juce::Component::SafePointer<WendrelixAudioProcessorEditor> safeThis (this);
    showPresetMenuPopup (std::move (menu), [safeThis, list = tree.presetList()] (int itemId)
    {
        if (auto* self = safeThis.getComponent())
            self->onPresetMenuResult (itemId, list);
    });
}

void WendrelixAudioProcessorEditor::onPresetMenuResult (int itemId, const juce::Array<juce::File>& list)
{
    const auto file = PresetTree::presetForMenuResult (list, itemId);
    auto why = XmlRefusal::none;
    if (file == juce::File() || loadPreset (file, &why))
        return;

    if (const auto reason = refusalReason (why); reason.isNotEmpty())
        showPresetDialog (PresetDialog::notice ("Load Preset",
                                                "\"" + PresetNames::shown (file.getFileNameWithoutExtension()) + "\" " + reason
                                                    + " and was not loaded.",
                                                presetDialogLnf),
                          [] (int, const juce::StringArray&) {});
}

void WendrelixAudioProcessorEditor::stepPreset (int delta)
{
    juce::Array<juce::File> list;
    collectPresetFiles (list, presetFolder);

    // An entry that can't be loaded (gone since the scan, refused) is
    // passed over, so the buttons never stay on one preset. A current preset
    // missing from the list steps from where it would sit.
    auto from = currentPresetFile;
    for (int tries = 0; tries < list.size(); ++tries)
    {
        const auto next = PresetTree::step (list, from, delta, presetFolder);
        if (next == juce::File() || loadPreset (next))
            return;
        from = next;
    }
}

bool WendrelixAudioProcessorEditor::loadPreset (const juce::File& file, XmlRefusal* why)
{
    auto refusal = XmlRefusal::none;
    PresetFiles::load (processorRef.apvts, file, &refusal);
    if (why != nullptr)
        *why = refusal;

    // A file that is gone, or refused as no preset could be, never becomes
    // current. One that merely doesn't parse changes no parameter but still
    // becomes the current preset, so stepping goes on from it.
    if (refusal == XmlRefusal::missing || GuardedXml::isHostile (refusal))
        return false;

    resyncUIFromAPVTS();
    showCurrentPreset (file);
    processorRef.lastPresetPath = file.getFullPathName();
    return true;
}

// ---- Saving ----

void WendrelixAudioProcessorEditor::savePresetAs()
{
    presetDialogLnf.accent = juce::Colour (0xff00c8e0u);

    const bool hasCurrent = currentPresetFile.existsAsFile();
    auto dialog = PresetDialog::question ("Save Preset", "Enter preset name and (optional) folder path:", "Save",
                                          presetDialogLnf);
    dialog.fields = {
        { "name", hasCurrent ? PresetNames::shown (currentPresetFile.getFileNameWithoutExtension()) : juce::String ("My Preset"),
          "Preset name:" },
        { "category", hasCurrent ? PresetNames::shown (PresetFiles::categoryOf (currentPresetFile, presetFolder)) : juce::String(),
          "Folder (e.g. Pads/Dark -- leave blank for root):" },
    };

    juce::Component::SafePointer<WendrelixAudioProcessorEditor> safeThis (this);
    showPresetDialog (dialog, [safeThis] (int result, const juce::StringArray& texts)
    {
        if (auto* self = safeThis.getComponent())
            self->onSaveDialogResult (result, texts[0], texts[1]);
    });
}

void WendrelixAudioProcessorEditor::onSaveDialogResult (int result, const juce::String& typedName,
                                                        const juce::String& typedCategory)
{
    if (result != 1)
        return;

    // The current preset's own name and folder, as offered, save over that
    // very file, even where the typed text would name another one (a name
    // drawn with replacement characters, one with a colon or outer spaces).
    const bool isCurrentAsOffered = currentPresetFile != juce::File()
                                    && typedName == PresetNames::shown (currentPresetFile.getFileNameWithoutExtension())
                                    && typedCategory == PresetNames::shown (PresetFiles::categoryOf (currentPresetFile, presetFolder));

    if (const auto why = isCurrentAsOffered ? juce::String() : PresetFiles::whyNotSavable (typedName, typedCategory);
        why.isNotEmpty())
    {
        showPresetDialog (PresetDialog::notice ("Save Preset", why, presetDialogLnf), [] (int, const juce::StringArray&) {});
        return;
    }
    const auto target = isCurrentAsOffered ? currentPresetFile
                                           : PresetFiles::saveTarget (presetFolder, typedName, typedCategory);

    // Two typed names can end in the same file ("a/b" and "a:b"); replacing a
    // preset other than the one being edited is asked about first.
    if (target.existsAsFile() && target != currentPresetFile)
    {
        const auto where = target.getParentDirectory() == presetFolder
                               ? juce::String ("the preset folder")
                               : "\"" + PresetNames::shown (PresetFiles::categoryOf (target, presetFolder)) + "\"";
        const auto dialog = PresetDialog::question (
            "Save Preset",
            "A preset named \"" + PresetNames::shown (target.getFileNameWithoutExtension()) + "\" already exists in " + where
                + ".\nReplace it?",
            "Replace", presetDialogLnf);

        juce::Component::SafePointer<WendrelixAudioProcessorEditor> safeThis (this);
        showPresetDialog (dialog, [safeThis, target] (int answer, const juce::StringArray&)
        {
            if (auto* self = safeThis.getComponent(); self != nullptr && answer == 1)
                self->writePreset (target);
        });
        return;
    }

    writePreset (target);
}

void WendrelixAudioProcessorEditor::writePreset (const juce::File& target)
{
    if (! PresetFiles::write (processorRef.apvts, target, presetFolder))
    {
        showPresetDialog (PresetDialog::notice ("Save Preset",
                                                "The preset could not be saved:\n" + PresetNames::shown (target.getFullPathName()),
                                                presetDialogLnf),
                          [] (int, const juce::StringArray&) {});
        return;
    }

    showCurrentPreset (target);
    processorRef.lastPresetPath = target.getFullPathName();
}

// ---- Deleting ----

void WendrelixAudioProcessorEditor::deleteCurrentPreset()
{
    if (! PresetFiles::isPresetInFolder (currentPresetFile, presetFolder))
    {
        showPresetDialog (PresetDialog::notice ("Delete Preset", "Please load a preset first, then press Delete.",
                                                deleteDialogLnf),
                          [] (int, const juce::StringArray&) {});
        return;
    }

    const auto dialog = PresetDialog::question (
        "Delete Preset",
        "Are you sure you want to delete \"" + PresetNames::shown (currentPresetFile.getFileNameWithoutExtension())
            + "\"?\nThis cannot be undone.",
        "Delete", deleteDialogLnf);

    // The answer deletes the preset that was asked about, whatever is current by then.
    juce::Component::SafePointer<WendrelixAudioProcessorEditor> safeThis (this);
    showPresetDialog (dialog, [safeThis, preset = currentPresetFile] (int result, const juce::StringArray&)
    {
        if (auto* self = safeThis.getComponent())
            self->onDeleteDialogResult (result, preset);
    });
}

void WendrelixAudioProcessorEditor::onDeleteDialogResult (int result, const juce::File& preset)
{
    if (result != 1)
        return;

    if (! PresetFiles::remove (preset, presetFolder))
    {
        showPresetDialog (PresetDialog::notice ("Delete Preset",
                                                "The preset could not be deleted:\n" + PresetNames::shown (preset.getFullPathName()),
                                                deleteDialogLnf),
                          [] (int, const juce::StringArray&) {});
        return;
    }

    // The processor keeps the old path; it names no file now, so a later
    // editor shows no current preset either.
    if (preset == currentPresetFile)
        showCurrentPreset ({});
}

// ---- The preset folder ----

void WendrelixAudioProcessorEditor::choosePresetFolder()
{
    juce::Component::SafePointer<WendrelixAudioProcessorEditor> safeThis (this);
    launchPresetFolderChooser ([safeThis] (const juce::File& chosen)
    {
        if (auto* self = safeThis.getComponent())
            self->onPresetFolderChosen (chosen);
    });
}

void WendrelixAudioProcessorEditor::onPresetFolderChosen (const juce::File& chosen)
{
    if (chosen == juce::File() || ! chosen.exists())
        return;

    // A name that isn't UTF-8 text comes through as bytes the framework
    // misreads: every path built from it would name another file.
    if (! PresetNames::canHold (chosen))
    {
        showPresetDialog (PresetDialog::notice ("Preset Folder",
                                                "\"" + PresetNames::shown (chosen.getFullPathName())
                                                    + "\" can't be the preset folder: its name is not in a text encoding "
                                                      "Carrovane can read. Rename it, or choose another folder.",
                                                presetDialogLnf),
                          [] (int, const juce::StringArray&) {});
        return;
    }

    presetFolder = chosen.isDirectory() ? chosen : chosen.getParentDirectory();
    presetFolder.createDirectory();
    PresetTree::forgetCuts();
    PresetSettings::rememberFolder (settings, presetFolder);
    showCurrentPreset ({});
}

void WendrelixAudioProcessorEditor::resetPresetFolder()
{
    PresetSettings::forgetFolder (settings);
    presetFolder = PresetSettings::defaultFolder();
    presetFolder.createDirectory();
    PresetTree::forgetCuts();
    showCurrentPreset ({});
}

// ---- Seams: the real menu, dialogs and chooser ----

void WendrelixAudioProcessorEditor::showPresetMenuPopup (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    menu.setLookAndFeel (&presetLnf);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetNameButton), std::move (onResult));
}

void WendrelixAudioProcessorEditor::showPresetDialog (const PresetDialog& dialog,
                                                      std::function<void (int, const juce::StringArray&)> onResult)
{
    // One preset dialog at a time: a new one replaces one still open (one
    // that is delivering its answer goes by itself).
    if (auto* open = presetDialogWindow.getComponent(); open != nullptr && open->isCurrentlyModal (false))
        delete open;

    auto* window = dialog.createWindow (this).release();
    presetDialogWindow = window;

    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create (
        [safeWindow, dialog, onResult = std::move (onResult)] (int result)
        {
            // The window is still there while its answer is delivered; gone
            // only when the editor took it down, and then nothing is done.
            if (auto* w = safeWindow.getComponent())
                onResult (result, dialog.fieldTexts (*w));
        }), true);
}

void WendrelixAudioProcessorEditor::launchPresetFolderChooser (std::function<void (const juce::File&)> onChosen)
{
    // The chooser lives with the editor: closing the window closes it.
    presetFolderChooser = std::make_unique<juce::FileChooser> (
        "Choose Preset Folder  (select folder or any preset inside it)", presetFolder, "*.xml", false);
    presetFolderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                          | juce::FileBrowserComponent::canSelectDirectories,
                                      [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                                      {
                                          onChosen (chooser.getResult());
                                      });
}
