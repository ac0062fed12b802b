#pragma once

class CDLTask;

// What a download task reports to its owner, one call per timer tick.
class IDLTask {
public:
    virtual ~IDLTask() = default;
    virtual void OnCompleted(CDLTask *task) = 0;
    virtual void OnDownRate(CDLTask *task) = 0;
};
