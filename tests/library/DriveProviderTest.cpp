/*
 * Builds a pretend Linux machine inside a temporary folder and checks LinuxDriveProvider against
 * it. The fixture writes sysfs device folders with their removable flags and partition markers,
 * and links each major:minor number under sys/dev/block to its block folder. It also adds
 * udev-style label links and writes a mountinfo file whose " T/" mount points become real folders
 * of the temporary directory. The provider gets these paths through SystemFiles and is read for
 * its removable list, entry texts, volume UUIDs and drive roots, with the card root given to its
 * constructor adding one more root. The last test checks that FakeDriveProvider sorts and drops
 * duplicates.
 */
#include "library/LinuxDriveProvider.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringTable.h"
#include "tests/support/FakeDriveProvider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A machine in a folder: sysfs with an NVMe system disk, an eMMC, a USB stick, a card reader
// that says "removable", an SD card on the MMC bus and a whole-disk volume hidden by a mount
// over it; a mount table over them; and udev's label links.
class FakeMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The system disk: its partition reads not removable and is mounted at "/", and no
        // removable list may hold it.
        AddDisk("pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1", "259:2", "nvme0n1p2", false);
        // An eMMC with card type MMC, mounted at /home; like the SD card below its flag reads 0,
        // yet the expected lists leave it out, so only the card type tells the two apart.
        AddMmcCard("mmc1/mmc1:0001", "MMC", "mmcblk1", "179:9", "mmcblk1p1");
        // A USB stick whose removable flag reads 0; the expected list still holds it, so its place
        // under a USB port has to count on its own.
        AddDisk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb",
                "8:17", "sdb1", false);
        // A card reader on SATA that reports removable, mounted at media/B with no label, so its
        // entry shows the portable-disk text.
        AddDisk("pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block/sdc", "8:33", "sdc1",
                true);
        AddMmcCard("mmc0/mmc0:aaaa", "SD", "mmcblk0", "179:1", "mmcblk0p1");
        // A whole disk with no partition, so its sys/dev/block link goes to the disk folder
        // itself; its mount at media/D is covered by a tmpfs, and the expected list leaves it out.
        AddDisk("pci0000:00/0000:00:1f.2/ata2/host1/target1:0:0/1:0:0:0/block/sdd", "8:48", "",
                true);
        // Label names are escaped as udev writes them, \x20 for a space and \x2f for a slash, and
        // the tests expect them back as "CAM CARD" and "SD/CARD".
        AddLabel("CAM\\x20CARD", "sdb1");
        AddLabel("SD\\x2fCARD", "mmcblk0p1");
        AddLabel("SYSTEM", "nvme0n1p2");
        // Mount points must exist as folders for the tests that resolve paths; "copy" serves as a
        // card root that is no mount.
        for (const char* folder : {"media/CAM CARD", "media/B", "media/sd", "media/D", "copy"})
            ASSERT_TRUE(QDir(machine.path()).mkpath(QString::fromUtf8(folder)));
        // Fields follow mountinfo: ID, parent ID, major:minor, root inside the volume, mount
        // point, options, optional fields, "-", type and source, with \040 as mountinfo's escape
        // for a space. Mount 33 binds only /DCIM of sdb1, so its root is not "/" and it is no
        // drive; mount 35 sits over mount 34 at the same point; the last line has too few fields
        // and must be skipped.
        mountLines = {
            "22 1 259:2 / / rw,relatime - ext4 /dev/nvme0n1p2 rw",
            "23 22 179:9 / /home rw,relatime - ext4 /dev/mmcblk1p1 rw",
            "24 22 0:41 / /tmp rw,nosuid shared:5 - tmpfs tmpfs rw",
            "30 24 8:17 / T/media/CAM\\040CARD rw,nosuid - vfat /dev/sdb1 rw",
            "31 24 8:33 / T/media/B rw,nosuid - exfat /dev/sdc1 rw",
            "32 24 179:1 / T/media/sd rw,nosuid - vfat /dev/mmcblk0p1 rw",
            "33 24 8:17 /DCIM T/bind rw - vfat /dev/sdb1 rw",
            "34 24 8:48 / T/media/D rw - vfat /dev/sdd rw",
            "35 34 0:42 / T/media/D rw - tmpfs tmpfs rw",
            "truncated line",
        };
        WriteMountTable();
        // EntryText is worded in the UI language, so each test starts from English.
        SetUILanguage(StringTable::English);
    }

    QString Path(const QString& relative) const { return machine.filePath(relative); }
    // Roots carry a trailing slash, as the provider returns them.
    QString Root(const char* relative) const { return Path(QString::fromUtf8(relative)) + u'/'; }

    void Write(const QString& relative, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The target is written as given, so a relative target resolves against the link's own folder,
    // as udev's and sysfs's links do.
    void Link(const QString& relative, const QString& target) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        ASSERT_EQ(symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(Path(relative)).constData()),
                  0);
    }

    // disk: the disk's folder under sys/devices; partition: its one partition, or none.
    void AddDisk(const QString& disk, const QString& device, const QString& partition,
                 bool removable) {
        // The removable flag sits in the disk folder; with a partition, the device number links to
        // the partition's folder below it, else to the disk folder, so a mount's major:minor leads
        // to both.
        const QString diskFolder = QStringLiteral("sys/devices/") + disk;
        Write(diskFolder + "/removable", removable ? "1\n" : "0\n");
        QString block = Path(diskFolder);
        if (!partition.isEmpty()) {
            Write(diskFolder + u'/' + partition + "/partition", "1\n");
            block += u'/' + partition;
        }
        Link("sys/dev/block/" + device, block);
    }

    void AddMmcCard(const QString& card, const QByteArray& type, const QString& disk,
                    const QString& device, const QString& partition) {
        // The card type sits in the card folder, and the block disk's "device" link points two
        // levels up back to it, so the type can be reached from the block device.
        const QString cardFolder = QStringLiteral("sys/devices/platform/mmc_host/") + card;
        Write(cardFolder + "/type", type + '\n');
        AddDisk("platform/mmc_host/" + card + "/block/" + disk, device, partition, false);
        Link(cardFolder + "/block/" + disk + "/device", "../..");
    }

    void AddLabel(const QString& encodedLabel, const QString& kernelName) {
        // The target names the kernel device through "../../" as udev does; from the temporary
        // folder it leads nowhere, so only its last name can tie the label to a device.
        Link("by-label/" + encodedLabel, "../../" + kernelName);
    }

    // Rewrites the whole file from mountLines, so a test that edits the lines must call this
    // again.
    void WriteMountTable() {
        QByteArray table;
        for (const QString& line : mountLines)
            table += QString(line)
                         .replace(QStringLiteral(" T/"), u' ' + machine.path() + u'/')
                         .toUtf8() +
                     '\n';
        Write("mountinfo", table);
    }

    // by-uuid is not made in SetUp; tests add UUID links there when they need them.
    SystemFiles Files() const {
        return {Path("mountinfo"), Path("sys"), Path("by-label"), Path("by-uuid")};
    }

    QTemporaryDir machine;
    QStringList mountLines;
};

TEST_F(FakeMachine, OffersMountedRemovableVolumesByRoot) {
    const QList<DriveCandidate> expected = {
        {Root("media/B"), ""}, {Root("media/CAM CARD"), "CAM CARD"}, {Root("media/sd"), "SD/CARD"}};
    EXPECT_EQ(LinuxDriveProvider({}, Files()).RemovableDrives(), expected);
}

TEST_F(FakeMachine, EntryTextNamesTheLabelOrPortableDisk) {
    const QList<DriveCandidate> drives = LinuxDriveProvider({}, Files()).RemovableDrives();
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives[0].EntryText(), Root("media/B") + "[Portable Disk]");
    EXPECT_EQ(drives[1].EntryText(), Root("media/CAM CARD") + "[CAM CARD]");
    // The list was read in English, yet the same entry now reads in Russian, so EntryText
    // translates at each call.
    SetUILanguage(StringTable::Russian);
    EXPECT_EQ(drives[0].EntryText(), Root("media/B") + QString::fromUtf8("[Съёмный диск]"));
}

// What the archive tells cards by: the volume's UUID, only for a drive's own root.
TEST_F(FakeMachine, TellsTheUuidOfARemovableVolumeAtItsRoot) {
    // UUID links name partitions by kernel name like the label links; the system disk's UUID
    // exists but must not be given out.
    Link("by-uuid/3A1F-0C2B", "../../sdb1");
    Link("by-uuid/0f1e2d3c-aaaa", "../../nvme0n1p2");
    const LinuxDriveProvider drives({}, Files());
    EXPECT_EQ(drives.VolumeUuid(Root("media/CAM CARD")), "3A1F-0C2B");
    // A root without its trailing slash is taken as the same root.
    EXPECT_EQ(drives.VolumeUuid(Path("media/CAM CARD")), "3A1F-0C2B");
    EXPECT_EQ(drives.VolumeUuid(Root("media/sd")), "");                // none named
    EXPECT_EQ(drives.VolumeUuid(Root("media/CAM CARD") + "DCIM"), ""); // inside, no root
    EXPECT_EQ(drives.VolumeUuid(Root("bind")), "");                    // a part of the volume
    EXPECT_EQ(drives.VolumeUuid("/"), "");                             // the system's own disk
}

TEST_F(FakeMachine, CardRootCountsAsRemovable) {
    const QList<DriveCandidate> drives =
        LinuxDriveProvider(Path("copy/sub/.."), Files()).RemovableDrives();
    ASSERT_EQ(drives.size(), 4);
    EXPECT_EQ(drives[0], (DriveCandidate{Root("copy"), ""}));
    // A card root that does not exist adds nothing.
    EXPECT_EQ(LinuxDriveProvider(Path("missing"), Files()).RemovableDrives().size(), 3);
}

TEST_F(FakeMachine, CardRootOnAMountPointLastsWhileMounted) {
    const LinuxDriveProvider drives(Path("media/B"), Files());
    EXPECT_EQ(drives.RemovableDrives().size(), 3);
    // The same provider object loses media/B once the table drops it, so the table is read anew on
    // each call; before that, the card root and the mounted drive made one entry, not two.
    mountLines.removeIf([](const QString& line) { return line.contains("media/B"); });
    WriteMountTable();
    EXPECT_EQ(drives.RemovableDrives().size(), 2);
    // Any mounted volume given as the card counts, removable or not.
    const LinuxDriveProvider fixedMountCard(Path("media/D"), Files());
    EXPECT_TRUE(fixedMountCard.RemovableDrives().contains(DriveCandidate{Root("media/D"), ""}));
}

TEST_F(FakeMachine, DriveRootIsTheHoldingMountOrTheCard) {
    const LinuxDriveProvider drives(Path("copy"), Files());
    // "copycat" begins with the card root's text but is not inside it, so a match must end at a
    // folder boundary and the holding /tmp mount is found instead; a path outside every other root
    // falls back to "/".
    const std::pair<QString, QString> cases[] = {
        {Path("media/B/Recordings"), Root("media/B")},
        {Path("media/CAM CARD"), Root("media/CAM CARD")},
        {Path("media/CAM CARD/"), Root("media/CAM CARD")},
        {Path("copy/Recordings/x.AVI"), Root("copy")},
        {Path("copy"), Root("copy")},
        {Path("copycat"), "/tmp/"},
        {"/etc/hostname", "/"},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(drives.DriveRootOf(path), root) << path.toStdString();
}

TEST_F(FakeMachine, UnreadableSystemGivesNoDrives) {
    SystemFiles missing = Files();
    missing.mountTable = Path("no-such-table");
    EXPECT_TRUE(LinuxDriveProvider({}, missing).RemovableDrives().isEmpty());
    missing = Files();
    missing.sysfs = Path("no-sysfs");
    EXPECT_TRUE(LinuxDriveProvider({}, missing).RemovableDrives().isEmpty());
    missing = Files();
    missing.labels = Path("no-labels");
    // Without label links the drives are still found; entry 1 is the CAM CARD volume, now
    // unlabelled.
    const QList<DriveCandidate> unlabelled = LinuxDriveProvider({}, missing).RemovableDrives();
    ASSERT_EQ(unlabelled.size(), 3);
    EXPECT_TRUE(unlabelled[1].label.isEmpty());
}

TEST(FakeDriveProvider, OrdersDrivesAndFindsHoldingRoots) {
    FakeDriveProvider drives;
    drives.SetRemovableDrives({{"/media/u/F/", "F"}, {"/media/u/E/", ""}, {"/media/u/F/", "F"}});
    drives.SetFixedRoots({"/", "/home/"});
    // The second F is dropped and E sorts before F; DriveRootOf answers from both the removable
    // and the fixed roots.
    EXPECT_EQ(drives.RemovableDrives(),
              (QList<DriveCandidate>{{"/media/u/E/", ""}, {"/media/u/F/", "F"}}));
    EXPECT_EQ(drives.DriveRootOf("/media/u/F/Recordings"), "/media/u/F/");
    EXPECT_EQ(drives.DriveRootOf("/home/u/videos"), "/home/");
}

} // namespace
