// CModelErrorSettings: what the model check keeps for a project: the two thresholds of the
// property checks (and two further stored values), the "Automatic Update" switch of the Model
// Check window and the table of check categories (which exist, which the user may switch off,
// which are on, which count as warnings before a run). The findings themselves are made by
// each check run and never stored.
#pragma once

#include "document/DocumentParts.h"

#include "foundation/IUpdateListener.h"
#include "foundation/UpdateHints.h"

#include "platform/CObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

class CArchive;
class CModelError;
class CSorvikDoc;

class CModelErrorSettings : public CObject, public IUpdateListener, public IModelErrorsPart
{
    DECLARE_SERIAL(CModelErrorSettings)

public:
    /// One row of the category table.
    struct TCategory
    {
        int bit = 0;
        int canSwitch = 0;
        int isOn = 0;
        int warnBeforeRun = 0;
        bool operator==(const TCategory&) const = default;
    };
    /// Rows kept of a stored table; further rows are read and dropped.
    static constexpr int kMaxCategories = 11;
    /// Model changes that make the check run again (the one further bit of the set, 0x80000,
    /// names no notice of this program).
    static constexpr std::uint64_t kRecheckHints = kHintMates | kHintProjectLoaded |
                                                   kHintTreeChanged | kHintGeometryChanged |
                                                   kHintAppearance | kHintMoveCommitted |
                                                   kHintGridChanged;
    /// Those of them after which the solver elements are brought up to date first.
    static constexpr std::uint64_t kElementHints = kHintProjectLoaded | kHintTreeChanged |
                                                   kHintGeometryChanged | kHintAppearance |
                                                   kHintMoveCommitted;

    CModelErrorSettings();
    ~CModelErrorSettings() override;
    CModelErrorSettings(const CModelErrorSettings&) = delete;
    CModelErrorSettings& operator=(const CModelErrorSettings&) = delete;

    /// Thresholds 50 m/s and 1000 W/m K (and 20, 5), automatic update on, the eleven
    /// categories of this program.
    void ResetDefaults();
    void Serialize(CArchive& ar) override;

    /// Listens to the document's model changes (and stops listening to the one before).
    void SetOwnerDocument(CSorvikDoc* document) override;
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    /// Runs the check again on the model changes of kRecheckHints.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    const std::vector<TCategory>& GetCategories() const { return m_categories; }
    /// The row of a category bit; null when the table has none.
    const TCategory* FindCategory(int bit) const;

    /// m/s: fans at or above it get a warning.
    double fFanVelocityLimit = 50.0;
    /// W/m K: conductivities at or above it get a warning.
    double fConductivityLimit = 1000.0;
    /// Stored with the others; no check reads them.
    double fThirdLimit = 20.0;
    double fFourthLimit = 5.0;
    int bAutoUpdate = 1;

    /// Appends a finding (the list owns it); the grid code adds from its own thread. A
    /// component conflict between the same two paths as one listed already (in either order)
    /// is dropped, and false returned.
    bool AddError(std::unique_ptr<CModelError> error);
    /// Deletes every finding.
    void Clear();
    /// Deletes the findings whose kind has a bit of `kindMask`.
    void RemoveErrors(int kindMask);
    /// Deletes the findings whose kind has a bit of `kindMask` and that `also` picks.
    void RemoveErrorsIf(int kindMask, const std::function<bool(const CModelError&)>& also);
    /// The findings whose kind has a bit of `kindMask`.
    int CountErrors(int kindMask) const override;
    /// The findings whose kind has a bit of `kindMask`, in list order; the list keeps them
    /// and they are valid until it next changes.
    void GetErrors(int kindMask, std::vector<CModelError*>& out) const;
    /// The findings of the categories that are on and count as warnings before a run.
    int CountRunWarnings() const override;
    std::vector<TCloseGridLines> GetCloseGridLines() const override;
    /// Whether the user may switch the category; 0 for a bit without a row.
    int IsCheckEnabled(int bit) const;
    /// Whether the category is on; 0 for a bit without a row.
    int GetCheckState(int bit) const;
    /// Switches a category the user may switch; nothing for the others.
    void SetCheckState(int bit, int value);

private:
    std::vector<TCategory> m_categories;
    /// Not owned.
    CSorvikDoc* m_pDocument = nullptr;
    /// Expires with this object: a question queued for later finds it gone.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    bool m_bZonalQuestionPending = false;
    /// A check started by a notice is running.
    bool m_bChecking = false;
    /// Guards m_errors: the findings are not stored.
    mutable std::mutex m_errorsMutex;
    std::vector<std::unique_ptr<CModelError>> m_errors;
    /// The path pairs of the listed component conflicts, each pair in one order: a check
    /// offers a conflict for every overlapping pair, and a scan of the whole list for each
    /// would grow with the square of the model.
    std::unordered_set<std::string> m_componentPairs;

    /// Lists the pairs of the component conflicts left after a removal.
    void RelistComponentPairs();
};
