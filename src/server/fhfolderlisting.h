#pragma once
// FhFolderListing: the listing page of a served folder, made as it is read.
// Only the entries the page shows are kept, their names packed in one
// buffer (a tour's tile folder holds 100,000), and the page is written piece
// by piece as the socket takes it, never whole. What all listings in
// progress hold together stays within one budget of the process: a listing
// takes its part before it reads the names, waits for it while others hold
// the budget, and is refused when it would need more than all of it.

#include "fhserverpages.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class FhFolderListing : public QIODevice
{
public:
    // How the page is seen: the request's path (escapes decoded to bytes),
    // its title (the folder's place below the served one) and the QR code.
    struct Layout {
        QByteArray requestPath;
        QString shownPath;
        bool showQr = false;
    };
    enum class Outcome { Listed, TooLarge, Busy };

    // The budget of every listing of the process together, in bytes.
    static constexpr qint64 defaultBudgetBytes = 64 * 1024 * 1024;
    static void setBudget(qint64 bytes);
    static qint64 budget();
    // What listings hold now, and the most they held at once since
    // resetMostHeld().
    static qint64 heldNow();
    static qint64 mostHeld();
    static void resetMostHeld();

    // The listing of the folder open as folderDescriptor (which stays
    // open): its visible folders and regular files (links followed) that the
    // page shows. Waits up to waitMs for its part of the budget; null, with
    // the outcome, when it is larger than the budget or the wait ran out.
    static std::unique_ptr<FhFolderListing> ofFolder(int folderDescriptor, const Layout &layout, int waitMs,
                                                 Outcome *outcome = nullptr);
    // The listing of names already known (a folder of the program's
    // resources: a few, uncharged).
    static std::unique_ptr<FhFolderListing> fromNames(const QList<FhServerPages::ListedName> &names,
                                                      const Layout &layout);
    // The page that stands for a listing larger than the budget.
    static QByteArray tooLargePage(const Layout &layout);

    ~FhFolderListing() override;

    // The page's whole length, known before its first byte is made.
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_size - m_produced + QIODevice::bytesAvailable(); }
    // The memory the listing holds (what it was charged).
    qint64 cost() const { return m_charged; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class Kind : quint8 { Folder, Page, Image };
    struct Entry {
        quint32 offset = 0; // in m_names
        quint32 key = 0;    // in m_keys, for a name that is not all ASCII
        quint16 length = 0;
        Kind kind = Kind::Folder;
        bool ascii = true;
    };
    FhFolderListing(const Layout &layout, qint64 charged);
    // Room for this many entries and bytes of names, in a mapping of its own.
    bool reserve(qint64 count, qint64 nameBytes);
    void add(const char *name, qsizetype length, Kind kind);
    // Sorts the entries, sets the length and opens the device.
    void finish();
    bool less(const Entry &a, const Entry &b) const;
    void appendEntry(QByteArray &out, const Entry &entry) const;
    // The next piece of the page into m_piece; false at its end.
    bool producePiece();

    Layout m_layout;
    qint64 m_charged = 0;
    // The names and the entries live in one mapping that goes back to the
    // system with the listing: freed from the heap, they would stay with
    // the connection thread's arena, where the budget no longer counts them.
    char *m_store = nullptr;
    size_t m_storeBytes = 0;
    char *m_names = nullptr;
    qint64 m_namesUsed = 0;
    qint64 m_namesRoom = 0;
    Entry *m_entries = nullptr;
    size_t m_entryCount = 0;
    size_t m_entryRoom = 0;
    std::vector<QString> m_keys;
    QByteArray m_linkBase; // percent-encoded, ends in "/"
    qint64 m_size = 0;
    qint64 m_produced = 0; // of the page, into m_piece
    int m_stage = 0;       // what comes next: 0 the start, 1-3 a section, 4 the end, 5 done
    size_t m_next = 0;     // the next entry of the section
    bool m_sectionOpen = false;
    QByteArray m_piece;
    qsizetype m_pieceAt = 0;
};
