// DefBaseClass: the smallest root a counted class can stand on when it needs neither CObject
// nor an interface; its one virtual operation is the destructor, through which the last
// released reference deletes the whole object.
#pragma once

class DefBaseClass
{
public:
    virtual ~DefBaseClass() = default;

protected:
    DefBaseClass() = default;
    DefBaseClass(const DefBaseClass&) = default;
    DefBaseClass& operator=(const DefBaseClass&) = default;
};
