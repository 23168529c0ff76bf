// CExchangeCommands: the document commands of the model exchange. The exports (STL, STEP and
// IDF File, Power File) ask for a file or folder and hand the model to the writers; the imports
// (STL, STEP and IDF File through the import windows; IC Package, DXF, HVAC, PCB layout and
// Power File) read what the user picks and put it into the project, each one undoable edit.
#pragma once

#include "document/IDocCommandSet.h"

#include "platform/CString.h"

struct HvacTables;

class CExchangeCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// Export, STL File: the model written as STL with the options the save dialog asks for;
    /// the files that could not be written are named.
    static void ExportStl(CSorvikDoc& doc);
    /// Export, STEP File: the model handed to the STEP converter with the unit asked for.
    static void ExportStep(CSorvikDoc& doc);
    /// Export, IDF File: the PCB objects written as IDF files into a chosen folder.
    void ExportIdf(CSorvikDoc& doc);
    /// Import, IDF File: the IDF import wizard; the group it built when the user finished is
    /// inserted in one undoable edit.
    static void ImportIdf(CSorvikDoc& doc);
    /// Import, STL File and STEP File: the main frame's import window in that mode.
    static void ImportStlOrStep(CSorvikDoc& doc, bool stl);

    /// File/Import/IC Package File: an .icp file chosen by the user, imported as
    /// ImportIcPackageFile does.
    static void ImportIcPackage(CSorvikDoc& doc);
    /// The boxes of an IC package file as one new group in the project objects, named after the
    /// file and made unique (current, one undo step, modified); a file that cannot be read or
    /// ends early is reported and inserts nothing. True when the group was inserted.
    static bool ImportIcPackageFile(CSorvikDoc& doc, const char* path);
    /// Import DXF file: a drawing chosen by the user, imported as ImportDxfFile does.
    static void ImportDxf(CSorvikDoc& doc);
    /// The shapes of a DXF drawing as one new group in the project objects, named after the
    /// file: the import method asked for, then per non-empty shape a plate or a block (a
    /// rectangle for a shape flat along one axis) of the property kind the user picks, at the
    /// shape's place (current, one undo step, modified). A drawing that cannot be read is
    /// reported and inserts nothing. True when the group was inserted.
    static bool ImportDxfFile(CSorvikDoc& doc, const char* path);
    /// Import HVAC File: the tables chosen in the HVAC import dialog, after the question whether
    /// the model may be erased, imported as ImportHvacTables does.
    static void ImportHvac(CSorvikDoc& doc);
    /// Replaces the model by the room the HVAC tables build, as one undo step, and marks the
    /// document modified; rows that built nothing are listed in one warning.
    static void ImportHvacTables(CSorvikDoc& doc, const HvacTables& tables);
    /// Import PCB layout: a file chosen by the user, imported as ImportPcbLayoutFile does.
    static void ImportPcbLayout(CSorvikDoc& doc);
    /// The board and components of a PCB layout text file as one new group in the project
    /// objects (current, undoable); a refused file is reported and inserts nothing. True when
    /// the group was inserted.
    static bool ImportPcbLayoutFile(CSorvikDoc& doc, const char* path);

    /// Writes the powers of the model's objects (or of the selected ones) to a file the user
    /// names; a notice instead when no object has a power.
    static void ExportPowerFile(CSorvikDoc& doc, bool selectedOnly);
    /// Reads a power file the user picks, lets the user confirm the rows matched with the
    /// model's objects and sets the matched powers in one update batch and one undo step. A
    /// file that cannot be read is named in a message and nothing is set.
    static void ImportPowerFile(CSorvikDoc& doc);

private:
    /// The folder the IDF export's folder browser opens in: the one chosen last.
    CString m_idfExportFolder;
};
