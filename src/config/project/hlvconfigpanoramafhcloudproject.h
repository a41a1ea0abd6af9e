#pragma once
// The cloud hosting project this tour is published to.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaFhcloudProject : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(accountId, setAccountId, "accountid", "")
public:
    explicit HlvConfigPanoramaFhcloudProject(QDomNode node);
    ~HlvConfigPanoramaFhcloudProject() override;
};
