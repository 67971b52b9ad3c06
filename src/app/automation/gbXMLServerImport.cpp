#include "gbXMLServerImport.h"

#include "TcpCommandServer.h"

#include "import/gbxml/gbXMLDefaults.h"
#include "import/gbxml/gbXMLItems.h"
#include "storage/ProjectContext.h"

#include <memory>
#include <utility>

namespace {

class ServergbXMLModel : public gbXMLImportModel {
public:
    void SetReplyNode(XmlNode reply) override { m_reply = reply; }

    bool ReadRoot(XmlNode root) override
    {
        // Read into a model of its own: a document that fails part-way
        // leaves nothing to create.
        gbXMLMain read;
        read.ReplyNode = m_reply;
        if (!read.ReadRoot(root))
            return false;
        m_model = std::move(read);
        return true;
    }

    bool ReadDocument(XmlPullParser &parser, const QString &) override
    {
        // Element by element: the file's tree is never held whole.
        gbXMLMain read;
        read.ReplyNode = m_reply;
        if (!read.ReadStream(parser))
            return false;
        m_model = std::move(read);
        return true;
    }

    bool CreateProjectItems() override
    {
        m_model.ReplyNode = m_reply;
        m_model.Context = CurrentProjectContext();
        // Nobody is there to ask: a structure of a name already taken by a
        // different one is stored under a free name, and the reply says so.
        m_model.AskOverwrite = nullptr;
        m_model.Interactive = false;
        return m_model.ImportIntoProject();
    }

private:
    gbXMLMain m_model;
    XmlNode m_reply;
};

} // namespace

void InstallgbXMLServerServices()
{
    TcpServerServices services = CurrentTcpServerServices();
    services.LoadgbXMLDefaults = [](XmlNode root) { return ReadgbXMLDefaults(root); };
    services.MakegbXMLModel = []() -> std::unique_ptr<gbXMLImportModel> { return std::make_unique<ServergbXMLModel>(); };
    SetTcpServerServices(std::move(services));
}
