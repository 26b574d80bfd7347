// The per-article flags of the user parameters stream: the user's choice on
// each subject, resource link, course (two flags), student, module,
// curriculum, reservation request and programme, kept in memory-only bytes
// of their records and carried in the stream as eight raw lists (count,
// record size 8, records of IDENT, flag, the course's second flag, zeros).
// The reader takes the flag of every IDENT found, gives the articles no list
// names their fixed flag, and leaves the stream at the end of each list as
// stored (at most at the stream's end). The cursors of the tables moved are
// given back.
#pragma once

#include "base/version/version.h"

namespace tq {

class TStream;
class TSupNetBase;

// version: the stored version of the user parameters (the lists of modules
// and curricula exist from 4.0.99, those of requests and programmes from
// 6.0.99; the IDENTs are used from 6.0.99). False when a list was refused
// (short header, record size other than 8): that list is then skipped as a
// whole and the next one read.
bool LireMarquesArticles(TSupNetBase* base, TStream& flux, const TypeVersion& version);
// Every table in article-number order; false when the stream took fewer
// bytes.
bool EcrireMarquesArticles(TSupNetBase* base, TStream& flux);
// The flags of the defaults: every link by the genres of its resources and
// the default flags by genre of the user's settings; every course's
// extracted and working flags, every subject and programme 1.
void InitialiserMarquesArticles(TSupNetBase* base);

}  // namespace tq
