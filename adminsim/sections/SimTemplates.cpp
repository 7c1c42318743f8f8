#include "SimTemplates.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

void installTemplates(SimEngine &engine)
{
    SimTable t;
    t.name = QStringLiteral("Template");
    t.columns = {simColumn("Tempname", TinyDBString, true),
                 simColumn("Domain", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("Auth_type", TinyDBInt),
                 simColumn("Rights", TinyDBInt),
                 simColumn("Groups", TinyDBIdList),
                 simColumn("MailAddress", TinyDBIdList),
                 simColumn("ForwardMode", TinyDBInt),
                 simColumn("ForwardAddress", TinyDBIdList),
                 simColumn("Qstorage", TinyDBInt64),
                 simColumn("Qmessage", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DefSpamFilter", TinyDBInt),
                 simColumn("Authorization", TinyDBIdList)};
    engine.declareTable(t);
}
