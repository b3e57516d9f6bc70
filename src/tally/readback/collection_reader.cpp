#include "tally/readback/collection_reader.h"

#include <algorithm>
#include <pugixml.hpp>

#include "common/ascii.h"
#include "tally/tally_reply.h"
#include "tally/xml_escape.h"

namespace zentrail {

namespace {

constexpr std::string_view kCompanyNotSet = "Could not set 'SVCurrentCompany' to '";

CollectionReply Failure(CollectionReply::Status status, std::string description) {
    CollectionReply reply;
    reply.status = status;
    reply.description = std::move(description);
    return reply;
}

bool HasElementChild(pugi::xml_node node) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

void AddName(std::vector<std::string>& names, std::string_view name) {
    const std::string trimmed = TrimBlanks(name);
    if (trimmed.empty()) return;
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& held) {
        return ascii::EqualNoCase(held, trimmed);
    });
    if (!known) names.push_back(trimmed);
}

TallyObject ReadObject(pugi::xml_node node) {
    TallyObject object;
    object.tag = node.name();
    AddName(object.names, node.attribute("NAME").value());
    for (pugi::xml_attribute attribute : node.attributes())
        object.attributes.emplace(attribute.name(), attribute.value());
    // Names and aliases sit in NAME.LIST, directly or inside LANGUAGENAME.LIST.
    for (pugi::xpath_node name : node.select_nodes(".//NAME.LIST/NAME"))
        AddName(object.names, name.node().child_value());
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || HasElementChild(child)) continue;
        object.fields.emplace(child.name(), child.child_value());
    }
    if (object.names.empty())
        if (auto name = object.fields.find("NAME"); name != object.fields.end())
            AddName(object.names, name->second);
    return object;
}

// The collection: under BODY/DATA as Tally sends it, or directly in the envelope.
pugi::xml_node FindCollection(pugi::xml_node root) {
    if (std::string_view(root.name()) == "COLLECTION") return root;
    if (pugi::xml_node data = root.child("BODY").child("DATA").child("COLLECTION")) return data;
    return root.child("COLLECTION");
}

std::string JoinedErrors(pugi::xml_node root) {
    std::string text;
    for (pugi::xpath_node error : root.select_nodes("//LINEERROR")) {
        if (!text.empty()) text += "; ";
        text += error.node().child_value();
    }
    return text;
}

}  // namespace

const char* CollectionStatusText(CollectionReply::Status status) {
    switch (status) {
        case CollectionReply::Status::Read:
            return "read";
        case CollectionReply::Status::NotRunning:
            return "Tally is not running at the address";
        case CollectionReply::Status::Failed:
            return "the exchange with Tally broke off";
        case CollectionReply::Status::Stopped:
            return "stopped";
        case CollectionReply::Status::CompanyNotOpen:
            return "the company is not open in Tally";
        case CollectionReply::Status::Refused:
            return "Tally refused the request";
        case CollectionReply::Status::Unreadable:
            return "Tally's answer is not a collection";
        case CollectionReply::Status::TooLarge:
            return "Tally's answer is too large for one exchange";
    }
    return "unknown";
}

CollectionReply ParseCollectionReply(const HttpResult& http) {
    switch (http.status) {
        case HttpResult::Status::NotConnected:
            return Failure(CollectionReply::Status::NotRunning, http.description);
        case HttpResult::Status::Failed:
            return Failure(http.replyTooLarge ? CollectionReply::Status::TooLarge
                                              : CollectionReply::Status::Failed,
                           http.description);
        case HttpResult::Status::Interrupted:
            return Failure(CollectionReply::Status::Stopped, http.description);
        case HttpResult::Status::Ok:
            break;
    }
    const std::string text = DecodeReplyText(http.body, http.contentType);
    if (http.httpCode != 200)
        return Failure(CollectionReply::Status::Refused,
                       "HTTP status " + std::to_string(http.httpCode) + ": " + QuoteReply(text));
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return Failure(CollectionReply::Status::Unreadable, "not XML: " + QuoteReply(text));
    const pugi::xml_node root = doc.document_element();
    const std::string errors = JoinedErrors(root);
    if (errors.starts_with(kCompanyNotSet))
        return Failure(CollectionReply::Status::CompanyNotOpen, errors);
    const std::string_view status = root.child("HEADER").child_value("STATUS");
    if (!errors.empty() || (!status.empty() && status != "1"))
        return Failure(CollectionReply::Status::Refused,
                       errors.empty() ? "STATUS " + std::string(status) : errors);
    if (ParseTallyReply(text).unknownRequest)
        return Failure(CollectionReply::Status::Refused, QuoteReply(text));
    const pugi::xml_node collection = FindCollection(root);
    if (!collection)
        return Failure(CollectionReply::Status::Unreadable, "no collection in " + QuoteReply(text));
    CollectionReply reply;
    reply.status = CollectionReply::Status::Read;
    for (pugi::xml_node node : collection.children())
        if (node.type() == pugi::node_element) reply.objects.push_back(ReadObject(node));
    return reply;
}

CollectionReply ReadCollection(TallyTransport& transport, const std::string& url,
                               const CollectionQuery& query, const std::atomic<bool>* stop,
                               TextEncoding encoding) {
    const std::string request = EncodeRequest(CollectionRequestText(query), encoding);
    return ParseCollectionReply(transport.Post(url, request, ContentTypeOf(encoding), stop));
}

}  // namespace zentrail
