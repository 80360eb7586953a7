#pragma once
// File access checked as a user whom permission bits bind. Root ignores them, so while an
// object of this class lives, root's file-system user and group on this thread are those of
// "nobody" (Linux keeps them per thread, apart from the real and effective IDs); anyone else
// is bound already and stays who they are.
#include <sys/fsuid.h>
#include <unistd.h>

class Unprivileged {
public:
    static constexpr unsigned nobody = 65534;

    Unprivileged() : switched_(::geteuid() == 0)
    {
        if (!switched_)
            return;
        ::setfsgid(nobody);
        ::setfsuid(nobody);
        // Each call answers with the ID it found; an invalid one changes nothing.
        bound_ = ::setfsuid(static_cast<uid_t>(-1)) == nobody &&
                 ::setfsgid(static_cast<gid_t>(-1)) == nobody;
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    ~Unprivileged()
    {
        if (!switched_)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }

    // False when the switch was refused: permission bits would not bind.
    bool bound() const { return bound_; }

private:
    bool switched_;
    bool bound_ = true;
};
