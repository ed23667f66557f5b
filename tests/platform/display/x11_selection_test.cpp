// SPDX-License-Identifier: MIT
// The X selection rules against a server in memory: the owner's answer to each kind of request, INCR in
// both directions, the bounds a hostile client meets, and a read's way through the targets and its time.
#include <gtest/gtest.h>

#include <optional>

#include "fuzz/selection/memory_wire.h"
#include "platform/display/sdl/sdl_x11_selection.h"

namespace {

using display::sdlx11::FromLatin1;
using display::sdlx11::NONE;
using display::sdlx11::ToLatin1;
using display::sdlx11::TSelectionOwner;
using display::sdlx11::TSelectionReader;
using selectiontest::TMemoryWire;
using selectiontest::TPropertyValue;
using selectiontest::TSelectionRequest;
using selectiontest::TXid;

// OWNED_AT is the server's time at which the selection was taken and is compared with a request's
// time. It is a different clock from the fixtures' now, which starts at 5000 and drives budgets
// and time limits.
constexpr TXid CLIPBOARD = 200, OTHER_SELECTION = 201, REQUESTOR = 500, OURS = 600, PROP = 700, OWNED_AT = 1000;
// Three bytes of UTF-8 for U+2605. It lies beyond Latin-1, so a text holding it has no STRING
// form, and a piece boundary can fall inside it.
const std::string STAR = "\xe2\x98\x85";   // ★

TPropertyValue Bytes(TXid type, const std::string& bytes) {
    TPropertyValue v;
    v.Type = type;
    v.Format = 8;
    v.Bytes = bytes;
    return v;
}

// The list is stored in Items and Bytes stays empty. The format is a parameter so that a test can
// build a property whose item size does not match its content.
TPropertyValue Items(TXid type, std::vector<TXid> items, int format = 32) {
    TPropertyValue v;
    v.Type = type;
    v.Format = format;
    v.Items = std::move(items);
    return v;
}

// The owner's limit of 4096 bytes lets every text asked of this fixture's owner go in one
// property. Tests of INCR build a second owner with a limit of 4 or 1 and share only the wire, the
// atoms and the clock.
class SelectionOwnerTest : public testing::Test {
protected:
    void SetUp() override {
        wire.Windows = {REQUESTOR, OURS};
        owner.Own(CLIPBOARD, STAR + "x", OWNED_AT);
    }
    // A request; answers the property it was answered on (NONE: refused), or -1 if it went unanswered.
    long Ask(TXid target, TXid property = PROP, TXid selection = CLIPBOARD, TXid time = 0) {
        // The count tells silence from refusal: a refused request still adds a notice, with
        // property NONE, while a request dropped for flooding adds none and gives -1. Time 0 is
        // X's CurrentTime, so the default request is accepted although 0 is below OWNED_AT.
        const size_t before = wire.Notices.size();
        owner.Answer(TSelectionRequest{REQUESTOR, selection, target, property, time}, wire, now);
        if (wire.Notices.size() == before) return -1;
        EXPECT_EQ(wire.Notices.size(), before + 1) << "one notification a request";
        return static_cast<long>(wire.Notices.back().Property);
    }

    // Must stay declared before owner, whose initializer reads it; members are initialised in the
    // order of declaration.
    display::sdlx11::TSelectionAtoms a = selectiontest::TestAtoms();
    TMemoryWire wire;
    TSelectionOwner owner{a, 4096};
    // Moves only when a test moves it, so the limits are checked to the millisecond without
    // waiting.
    uint64_t now = 5000;
};

TEST_F(SelectionOwnerTest, EachTargetIsAnsweredAsICCCMSays) {
    struct {
        const char* Name;
        TXid Target, Property;
        TXid Type;
        std::string Bytes;   // format 8; otherwise Items
        std::vector<TXid> Items;
    } cases[] = {
        {"UTF8_STRING", a.Utf8String, PROP, a.Utf8String, STAR + "x", {}},
        {"text/plain;charset=utf-8", a.TextPlainUtf8, PROP, a.TextPlainUtf8, STAR + "x", {}},
        {"TEXT, as UTF-8", a.Text, PROP, a.Utf8String, STAR + "x", {}},
        {"no property: answered on the target's name", a.Utf8String, NONE, a.Utf8String, STAR + "x", {}},
        {"TIMESTAMP: when the selection became ours", a.Timestamp, PROP, a.Integer, "", {OWNED_AT}},
        {"TARGETS: no STRING for text beyond Latin-1",
         a.Targets,
         NONE,
         a.Atom,
         "",
         {a.Targets, a.Multiple, a.Timestamp, a.Utf8String, a.TextPlainUtf8, a.TextPlain, a.Text}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A request with no property is answered on the property named by its target, so
        // UTF8_STRING asked with NONE lands on a.Utf8String. The cases that share PROP also show
        // that each answer replaces the last value instead of adding to it.
        const TXid into = c.Property != NONE ? c.Property : c.Target;
        EXPECT_EQ(Ask(c.Target, c.Property), static_cast<long>(into));
        const TPropertyValue* v = wire.Property(REQUESTOR, into);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Type, c.Type);
        EXPECT_EQ(v->Bytes, c.Bytes);
        EXPECT_EQ(v->Items, c.Items);
    }
    EXPECT_EQ(Ask(a.String), static_cast<long>(NONE)) << "★ has no STRING form";
    EXPECT_EQ(Ask(999), static_cast<long>(NONE)) << "a target not offered";
    // The offer depends on the text: é is U+00E9, two bytes in UTF-8 and the single byte e9 in
    // Latin-1, so STRING, refused for ★ just above, is now given.
    owner.Own(CLIPBOARD, "caf\xc3\xa9", OWNED_AT);
    EXPECT_EQ(Ask(a.String), static_cast<long>(PROP));
    EXPECT_EQ(wire.Property(REQUESTOR, PROP)->Bytes, "caf\xe9");
}

TEST_F(SelectionOwnerTest, WhatIsNotOursIsRefused) {
    EXPECT_EQ(Ask(a.Utf8String, PROP, OTHER_SELECTION), static_cast<long>(NONE)) << "another selection";
    // A request stamped 999 precedes the ownership at 1000 and is refused; the next one, stamped
    // 1001, is served.
    EXPECT_EQ(Ask(a.Utf8String, PROP, CLIPBOARD, OWNED_AT - 1), static_cast<long>(NONE))
        << "asked before we owned it";
    EXPECT_EQ(Ask(a.Utf8String, PROP, CLIPBOARD, OWNED_AT + 1), static_cast<long>(PROP));
    owner.Lose();
    EXPECT_EQ(Ask(a.Utf8String), static_cast<long>(NONE)) << "another program took it";
    wire.Windows.erase(REQUESTOR);   // a requestor that went away is still answered, harmlessly
    owner.Own(CLIPBOARD, "x", OWNED_AT);
    EXPECT_EQ(Ask(a.Utf8String, PROP + 1), static_cast<long>(PROP + 1));
}

TEST_F(SelectionOwnerTest, MultipleConvertsEachPairAndMarksTheOnesItCannot) {
    // Pairs of target and property. The owner writes the list back with NONE in place of the
    // property of a pair it could not convert: 999 is not offered, so (999, 802) becomes (999,
    // NONE), while (UTF8_STRING, 801) stays. The request as a whole succeeds even so, and is
    // notified on PROP.
    wire.Put(REQUESTOR, PROP, Items(a.AtomPair, {a.Utf8String, 801, 999, 802, a.Multiple, 803, a.Targets, NONE}));
    ASSERT_EQ(Ask(a.Multiple), static_cast<long>(PROP));
    EXPECT_EQ(wire.Property(REQUESTOR, PROP)->Items,
              (std::vector<TXid>{a.Utf8String, 801, 999, NONE, a.Multiple, NONE, a.Targets, NONE}));
    EXPECT_EQ(wire.Property(REQUESTOR, 801)->Bytes, STAR + "x");
    EXPECT_FALSE(wire.Property(REQUESTOR, 803)) << "no MULTIPLE inside MULTIPLE";

    // The last list has one pair more than MOST_PAIRS. Its count is even, so the length alone must
    // refuse it and not the rule against odd counts.
    struct {
        const char* Name;
        std::optional<TPropertyValue> List;
    } malformed[] = {
        {"no list", std::nullopt},
        {"an odd count", Items(a.AtomPair, {a.Utf8String, 801, a.Targets})},
        {"empty", Items(a.AtomPair, {})},
        {"of another type", Items(a.Integer, {a.Utf8String, 801})},
        {"in 8-bit items", Bytes(a.AtomPair, "UTF8_STRING")},
        {"longer than any list needs",
         Items(a.AtomPair, std::vector<TXid>(2 * TSelectionOwner::MOST_PAIRS + 2, 801))},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.Name);
        // The list of the case before would still be there, and "no list" has to start from a
        // missing property.
        wire.Properties.erase({REQUESTOR, PROP});
        if (c.List) wire.Put(REQUESTOR, PROP, *c.List);
        EXPECT_EQ(Ask(a.Multiple), static_cast<long>(NONE));
    }
    // The fallback to the target's name does not hold for MULTIPLE, since without a property there
    // is no list to read.
    EXPECT_EQ(Ask(a.Multiple, NONE), static_cast<long>(NONE)) << "MULTIPLE names its list's property";
}

// A requestor that reads and deletes each piece gets the text whole; the owner's text may change meanwhile.
TEST_F(SelectionOwnerTest, TextLargerThanOneRequestGoesByIncr) {
    // With 4 bytes a request, the ten bytes go as "0123", "4567", "89" and an empty piece that
    // marks the end.
    TSelectionOwner small(a, 4);
    const std::string text = "0123456789";
    small.Own(CLIPBOARD, text, OWNED_AT);
    small.Answer(TSelectionRequest{REQUESTOR, CLIPBOARD, a.Utf8String, PROP, 0}, wire, now);
    ASSERT_EQ(wire.Property(REQUESTOR, PROP)->Type, a.Incr);
    // The INCR property holds the size of the text, 10, and none of its bytes.
    EXPECT_EQ(wire.Property(REQUESTOR, PROP)->Items, (std::vector<TXid>{text.size()}));
    // The owner has to hear of deletions on the requestor's window, for each one is the signal to
    // write the next piece.
    EXPECT_TRUE(wire.Watched.count(REQUESTOR));
    // The new text is for later requests; the running transfer must go on with the bytes it began
    // with.
    small.Own(CLIPBOARD, "changed", OWNED_AT + 5);
    std::string got;
    // Four rounds are enough. The bound makes a transfer that never ends fail the test instead of
    // hanging it.
    for (int step = 0; step < 10; ++step) {
        // The deletion comes before its event, as on a real server. The first round deletes the
        // INCR announcement itself, which is what starts the data.
        wire.Properties.erase({REQUESTOR, PROP});   // the requestor deletes what it read
        small.PropertyDeleted(REQUESTOR, PROP, wire, now);
        const TPropertyValue* piece = wire.Property(REQUESTOR, PROP);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->Type, a.Utf8String);
        if (piece->Bytes.empty()) break;
        got += piece->Bytes;
    }
    EXPECT_EQ(got, text);
    EXPECT_EQ(wire.LargestBytes, 4u);
    // The loop left as soon as the empty piece was written, without deleting it, so the transfer
    // and its watch must end with that write.
    EXPECT_EQ(small.Transfers(), 0u);
    EXPECT_FALSE(wire.Watched.count(REQUESTOR));
}

TEST_F(SelectionOwnerTest, TransfersAndAnswersAreBounded) {
    // A limit of one byte makes the two bytes of "ab" need INCR, so each request below opens a
    // transfer that stays open. The properties PROP + i differ, which keeps the transfers apart,
    // and the loop's <= asks for one more than the bound.
    TSelectionOwner small(a, 1);
    small.Own(CLIPBOARD, "ab", OWNED_AT);
    for (size_t i = 0; i <= TSelectionOwner::MOST_TRANSFERS; ++i)
        small.Answer(TSelectionRequest{REQUESTOR, CLIPBOARD, a.Utf8String, PROP + i, 0}, wire, now);
    EXPECT_EQ(small.Transfers(), TSelectionOwner::MOST_TRANSFERS);
    EXPECT_EQ(wire.Notices.back().Property, NONE) << "one transfer too many";
    // One millisecond short of the idle limit keeps all the transfers; reaching it exactly ends
    // them.
    small.Expire(wire, now + TSelectionOwner::TRANSFER_IDLE_MS - 1);
    EXPECT_EQ(small.Transfers(), TSelectionOwner::MOST_TRANSFERS);
    small.Expire(wire, now + TSelectionOwner::TRANSFER_IDLE_MS);
    EXPECT_EQ(small.Transfers(), 0u) << "requestors that stopped taking pieces are left";
    EXPECT_TRUE(wire.Watched.empty());

    // The flood goes to the fixture's owner, which has answered nothing yet, so the answers given
    // by small do not count against it. The notices are cleared because the total is compared
    // below.
    wire.Notices.clear();
    // The clock stands still during the flood, so no allowance comes back and the last 50 requests
    // get no notice at all.
    for (int i = 0; i < TSelectionOwner::MOST_ANSWERS + 50; ++i) Ask(a.Targets);
    EXPECT_EQ(wire.Notices.size(), static_cast<size_t>(TSelectionOwner::MOST_ANSWERS))
        << "a flood is left unanswered";
    now += 100;
    EXPECT_EQ(Ask(a.Targets), static_cast<long>(PROP)) << "and answered again a tenth of a second later";
}

class SelectionReaderTest : public testing::Test {
protected:
    void SetUp() override {
        wire.Windows = {OURS};
        // Begin sends the first conversion at once, so each test starts with a request already
        // waiting for its answer.
        reader.Begin(CLIPBOARD, wire, now);
    }
    // The last conversion is the one awaited. A notification for any other target is ignored,
    // which is why Answer passes this one back.
    TXid Asked() const { return wire.Conversions.empty() ? NONE : wire.Conversions.back().Target; }
    // The owner answers the last conversion: with data put on our property, or refusing.
    void Answer(std::optional<TPropertyValue> data) {
        // The data must be in place before the notification, which is what makes the reader fetch
        // it. A refusal is a notification with property NONE.
        if (data) wire.Put(OURS, PROP, *data);
        reader.Notified(CLIPBOARD, Asked(), data ? PROP : NONE, wire, now);
    }
    // One INCR step as the owner makes it: the new value is written, then its arrival is reported.
    // Only for use once an INCR answer has been accepted.
    void Piece(const std::string& bytes, TXid type) {
        wire.Put(OURS, PROP, Bytes(type, bytes));
        reader.NewValue(PROP, wire, now);
    }

    display::sdlx11::TSelectionAtoms a = selectiontest::TestAtoms();
    TMemoryWire wire;
    TSelectionReader reader{a, OURS, PROP};
    uint64_t now = 5000;
};

TEST_F(SelectionReaderTest, Utf8StringFirstThenCompoundTextThenLatin1String) {
    EXPECT_EQ(Asked(), a.Utf8String);
    Answer(std::nullopt);
    EXPECT_EQ(Asked(), a.CompoundText);
    Answer(Bytes(a.CompoundText, "\x1b$)B\xa1\xfa"));   // does not decode here: the next target
    EXPECT_EQ(Asked(), a.String);
    Answer(Bytes(a.String, "caf\xe9"));
    ASSERT_EQ(reader.Result(), TSelectionReader::TResult::Text);
    EXPECT_EQ(reader.Text(), "caf\xc3\xa9");
    EXPECT_FALSE(wire.Property(OURS, PROP)) << "the requestor deletes what it read";

    reader.Begin(CLIPBOARD, wire, now);
    // The reader is waiting for UTF8_STRING of CLIPBOARD. Neither the wrong selection nor the
    // wrong target may end the read or move it to the next target.
    reader.Notified(OTHER_SELECTION, a.Utf8String, PROP, wire, now);   // not this read's
    reader.Notified(CLIPBOARD, a.String, PROP, wire, now);             // nor this
    EXPECT_TRUE(reader.Busy());
    Answer(Items(a.Atom, {1, 2}));   // an answer of the wrong form: the next target
    EXPECT_EQ(Asked(), a.CompoundText);
    // Refusals of COMPOUND_TEXT and then STRING use up the targets. That gives NoText, kept apart
    // from Failed, which stands for an owner that went silent or away.
    Answer(std::nullopt);
    Answer(std::nullopt);
    EXPECT_EQ(reader.Result(), TSelectionReader::TResult::NoText);
}

TEST_F(SelectionReaderTest, IncrIsTakenPieceByPiece) {
    Answer(Items(a.Incr, {4}));
    EXPECT_TRUE(reader.Busy());
    // The first piece ends inside ★, whose third byte opens the second one. The pieces have to be
    // joined before they are decoded, or a good text would be rejected.
    Piece("\xe2\x98", a.Utf8String);
    Piece("\x85x", a.Utf8String);
    EXPECT_TRUE(reader.Busy());
    // An empty piece, and not the size announced, ends the read: all 4 bytes were already in and
    // the reader was still busy.
    Piece("", a.Utf8String);
    ASSERT_EQ(reader.Result(), TSelectionReader::TResult::Text);
    EXPECT_EQ(reader.Text(), STAR + "x");
}

TEST_F(SelectionReaderTest, ASilentStalledOrVanishedOwnerFailsInBoundedTime) {
    reader.Expire(now + TSelectionReader::ANSWER_MS - 1);
    EXPECT_TRUE(reader.Busy());
    reader.Expire(now + TSelectionReader::ANSWER_MS);
    EXPECT_EQ(reader.Result(), TSelectionReader::TResult::Failed) << "never answered";

    reader.Begin(CLIPBOARD, wire, now);
    Answer(Items(a.Incr, {100}));
    // Steps of half the answer limit, stopping before the step that would reach MOST_MS. If
    // MOST_MS were ten steps, the loop would run nine times and leave the read still within its
    // bound.
    for (uint64_t t = 0; t + TSelectionReader::ANSWER_MS / 2 < TSelectionReader::MOST_MS;
         t += TSelectionReader::ANSWER_MS / 2) {
        now += TSelectionReader::ANSWER_MS / 2;
        Piece("y", a.Utf8String);   // a trickle: each piece in time
        reader.Expire(now);
    }
    EXPECT_TRUE(reader.Busy());
    // Only half the answer limit has passed since the last piece, so the failure can come from
    // nothing but the bound on the whole read.
    now += TSelectionReader::ANSWER_MS / 2;
    reader.Expire(now);
    EXPECT_EQ(reader.Result(), TSelectionReader::TResult::Failed) << "no read outlasts its whole bound";

    reader.Begin(CLIPBOARD, wire, now);
    // No time passes here: the loss of the owner ends the read at once, without waiting for
    // Expire.
    reader.OwnerGone();
    EXPECT_EQ(reader.Result(), TSelectionReader::TResult::Failed);
}

TEST(Latin1, EveryByteGoesThereAndBackAndNothingElseIsLatin1) {
    std::string all;
    // An int counter, since a char could not reach 256 and the loop would not end. Byte 0 is
    // included, so both conversions must go by length and not stop at a NUL.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(ToLatin1(FromLatin1(all), back));
    EXPECT_EQ(back, all);
    // In order: ★, U+0100 as the first code point past Latin-1, a lead byte alone, a lead byte
    // followed by a plain letter, an overlong form of NUL, and a continuation byte alone. The last
    // four are not valid UTF-8 and must fail instead of yielding some byte.
    for (const char* utf8 : {"\xe2\x98\x85", "\xc4\x80", "\xc3", "\xc3\x41", "\xc0\x80", "\x80"})
        EXPECT_FALSE(ToLatin1(utf8, back)) << utf8;
}

}   // namespace
