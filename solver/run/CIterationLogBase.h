// The iteration logs of the convergence monitor: one per solver run, steady (residuals per
// iteration) or transient (model time per step), each record with the values of the run's
// monitored objects. CIterationLogBase holds what both kinds share.
#pragma once

#include "platform/CObject.h"

#include <cstdint>
#include <vector>

class CArchive;
class CSorvikDoc;

class CIterationLogBase : public CObject
{
    DECLARE_SERIAL(CIterationLogBase)

public:
    CIterationLogBase() = default;
    virtual int GetCount() const { return 0; }
    /// The probe values of the record at index; null when out of range.
    virtual const std::vector<float>* GetRecordValues(int index) const
    {
        (void)index;
        return nullptr;
    }
    /// The iteration of the newest record; false when there is none.
    virtual bool GetLastIteration(int& iteration) const
    {
        (void)iteration;
        return false;
    }
    /// A run begins: the flags (and the kind's settings) from the document, no records.
    virtual void InitFromDocument(const CSorvikDoc& document);
    /// Stores one record; false when the newest record has this iteration or a later one
    /// (the record was stored when the file was read before).
    virtual bool AppendRecord(int iteration, double seconds, const float residuals[5],
                              const float* values, int valueCount);
    /// Forgets the probe values of every record.
    virtual void FreeValues() {}
    /// The two flags, one byte each.
    void Serialize(CArchive& ar) override;

    bool heatTransfer = false;
    bool flow = false;

protected:
    /// The base part as the kinds store it: a class record of this class, then its bytes.
    void SerializeBasePart(CArchive& ar);
    /// Reads a record's probe values: a count, then that many floats.
    static void ReadValues(CArchive& ar, std::vector<float>& values);
    static void WriteValues(CArchive& ar, const std::vector<float>& values);
};

class CIterationLogSteady : public CIterationLogBase
{
    DECLARE_SERIAL(CIterationLogSteady)

public:
    struct TRecord
    {
        double seconds = 0.0;
        int iteration = 0;
        std::vector<float> values;
        double pressure = 0.0;
        double xVelocity = 0.0;
        double yVelocity = 0.0;
        double zVelocity = 0.0;
        double temperature = 0.0;
    };

    int GetCount() const override { return static_cast<int>(records.size()); }
    const std::vector<float>* GetRecordValues(int index) const override;
    bool GetLastIteration(int& iteration) const override;
    void InitFromDocument(const CSorvikDoc& document) override;
    /// Also moves the progress estimate, which never goes back within a log.
    bool AppendRecord(int iteration, double seconds, const float residuals[5], const float* values,
                      int valueCount) override;
    void FreeValues() override;
    void Serialize(CArchive& ar) override;
    /// The largest of the record's five residuals.
    static double MaxResidual(const TRecord& record);

    int maxIterations = 500;
    double criterion = 0.001;
    std::vector<TRecord> records;
    double progress = 0.0;
};

class CIterationLogTransient : public CIterationLogBase
{
    DECLARE_SERIAL(CIterationLogTransient)

public:
    struct TRecord
    {
        double seconds = 0.0;
        int iteration = 0;
        std::vector<float> values;
        double time = 0.0;
    };

    int GetCount() const override { return static_cast<int>(records.size()); }
    const std::vector<float>* GetRecordValues(int index) const override;
    bool GetLastIteration(int& iteration) const override;
    void InitFromDocument(const CSorvikDoc& document) override;
    /// The first residual is the model time of the step.
    bool AppendRecord(int iteration, double seconds, const float residuals[5], const float* values,
                      int valueCount) override;
    void FreeValues() override;
    void Serialize(CArchive& ar) override;

    double endTime = 1.0;
    std::vector<TRecord> records;
};
