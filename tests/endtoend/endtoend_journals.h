// The journals of the end-to-end tests as recipes of the store's journal
// builder: one of the third generation and one of the older generations
// (its item template laid out for the card of the first generation when
// `card` is set). With `longDocuments` a ticket of 2,000 items and a manager
// report of 400 lines (on the card, whose receipts hold at most 16,383
// bytes, 1,000 items and 200 lines) follow the other documents.
#pragma once

#include "journal_builder.h"

namespace e2etest {

constexpr int LONG_TICKET_ITEMS = 2000;
constexpr int CARD_LONG_TICKET_ITEMS = 1000;
constexpr int LONG_REPORT_LINES = 400;
constexpr int CARD_LONG_REPORT_LINES = 200;

journaltest::JournalRecipe ThirdGenerationJournal(bool longDocuments);
journaltest::JournalRecipe OlderJournal(bool card, bool longDocuments);
// The older journal with documents that end without their own closing.
journaltest::JournalRecipe OlderCutJournal(bool card);

}  // namespace e2etest
