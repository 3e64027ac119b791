<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddChannelDevDlg</name>
    <message>
        <source>AddChannelDevDlg</source>
        <translation>AddChannelDevDlg</translation>
    </message>
    <message>
        <source>Designated DeviceLogin Settings</source>
        <translation>指定设备登录设置</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>VXP</source>
        <translation>VXP</translation>
    </message>
    <message>
        <source>ONVIF</source>
        <translation>ONVIF</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The IP address can not be empty</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>The port cannot be empty</source>
        <translation>端口不能为空</translation>
    </message>
    <message>
        <source>IP address is not legal</source>
        <translation>IP地址不合法</translation>
    </message>
    <message>
        <source>The device has already existed</source>
        <translation>该设备已存在</translation>
    </message>
</context>
<context>
    <name>AddPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Add Preset Point</source>
        <translation>添加预置点</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>The Preset point can not be empty</source>
        <translation>预置点不能为空</translation>
    </message>
    <message>
        <source>Preset point:%s</source>
        <translation>预置点:%s</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Whether to overwrite the previous preset point position</source>
        <translation>是否覆盖原来的预置点位置</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CNVRConfig</name>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Peripherals</source>
        <translation>外设</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>系统配置</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Stream Config</source>
        <translation>码流配置</translation>
    </message>
    <message>
        <source>Preview Config</source>
        <translation>预览配置</translation>
    </message>
    <message>
        <source>Network Config</source>
        <translation>网络配置</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>录像配置</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Maintain</source>
        <translation>维护</translation>
    </message>
    <message>
        <source>Disk Browse</source>
        <translation>磁盘浏览</translation>
    </message>
    <message>
        <source>GB28181</source>
        <translation>GB28181</translation>
    </message>
</context>
<context>
    <name>CSystemConfig</name>
    <message>
        <source>CSystemConfig</source>
        <translation>CSystemConfig</translation>
    </message>
    <message>
        <source>Local Config</source>
        <translation>本地配置</translation>
    </message>
</context>
<context>
    <name>ChannelEditDevDlg</name>
    <message>
        <source>ChannelEditDevDlg</source>
        <translation>ChannelEditDevDlg</translation>
    </message>
    <message>
        <source>Login Setting</source>
        <translation>登录设置</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>VXP</source>
        <translation>VXP</translation>
    </message>
    <message>
        <source>ONVIF</source>
        <translation>ONVIF</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>-Login Set</source>
        <translation>-登录设置</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>The port cannot be empty</source>
        <translation>端口不能为空</translation>
    </message>
</context>
<context>
    <name>ChannelModifyAllIPDlg</name>
    <message>
        <source>ChannelModifyAllIPDlg</source>
        <translation>ChannelModifyAllIPDlg</translation>
    </message>
    <message>
        <source>Batch Modify IP</source>
        <translation>批量修改IP</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The IP address can not be null</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The Subnet mask can not be null</source>
        <translation>子网掩码不能为空</translation>
    </message>
    <message>
        <source>The Gateway can not be null</source>
        <translation>网关不能为空</translation>
    </message>
    <message>
        <source>The IP address is the same as the gateway</source>
        <translation>IP地址与网关相同</translation>
    </message>
    <message>
        <source>IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>IP与子网掩码不一致，现使用原有设置！</translation>
    </message>
    <message>
        <source>IP address is invalid</source>
        <translation>IP地址无效</translation>
    </message>
    <message>
        <source>Input is not legal</source>
        <translation>输入不合法</translation>
    </message>
    <message>
        <source>The IP address is occupied</source>
        <translation>该IP地址已被占用</translation>
    </message>
</context>
<context>
    <name>ChannelModifyIPDlg</name>
    <message>
        <source>ChannelModifyIPDlg</source>
        <translation>ChannelModifyIPDlg</translation>
    </message>
    <message>
        <source>Modify IPAddress</source>
        <translation>修改IP地址</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Modify IP-</source>
        <translation>修改IP-</translation>
    </message>
    <message>
        <source>The IP address can not be empty</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The Subnet mask can not be empty</source>
        <translation>子网掩码不能为空</translation>
    </message>
    <message>
        <source>The Gateway can not be empty</source>
        <translation>网关不能为空</translation>
    </message>
    <message>
        <source>The IP address is the same as the gateway</source>
        <translation>IP地址与网关相同</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>Input is not legal</source>
        <translation>输入不合法</translation>
    </message>
    <message>
        <source>Modify the IP failure, please re-enter IP!</source>
        <translation>修改IP失败，请重新输入IP！</translation>
    </message>
    <message>
        <source>IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>IP与子网掩码不一致，现使用原有设置！</translation>
    </message>
    <message>
        <source>IP address is invalid</source>
        <translation>IP地址无效</translation>
    </message>
    <message>
        <source>The IP address is occupied</source>
        <translation>该IP地址已被占用</translation>
    </message>
</context>
<context>
    <name>ChannelOsdRequest</name>
    <message>
        <source>The device is not online</source>
        <translation>设备不在线</translation>
    </message>
    <message>
        <source>Onvif protocol access devices do not support channel setting functions</source>
        <translation>Onvif协议接入的设备不支持通道设置功能</translation>
    </message>
    <message>
        <source>Rtsp protocol access devices do not support channel setting functions</source>
        <translation>Rtsp协议接入的设备不支持通道设置功能</translation>
    </message>
</context>
<context>
    <name>Coravel</name>
    <message>
        <source>Main View</source>
        <translation>主视图</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>本地配置</translation>
    </message>
    <message>
        <source>admin</source>
        <translation>admin</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No operation permission!</source>
        <translation>没有操作权限！</translation>
    </message>
    <message>
        <source>Control version</source>
        <translation>控件版本</translation>
    </message>
    <message>
        <source>Software Version:%1</source>
        <translation>软件版本:%1</translation>
    </message>
</context>
<context>
    <name>CoravelClass</name>
    <message>
        <source>Coravel</source>
        <translation>Coravel</translation>
    </message>
</context>
<context>
    <name>DelPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Delete Preset Point</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>EditChannelNameDlg</name>
    <message>
        <source>EditChannelNameDlg</source>
        <translation>EditChannelNameDlg</translation>
    </message>
    <message>
        <source>Modify the channel name</source>
        <translation>修改通道名称</translation>
    </message>
    <message>
        <source>IP Channel</source>
        <translation>IP通道</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>通道名称</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Channel Name-Channel options</source>
        <translation>通道名称-通道选项</translation>
    </message>
    <message>
        <source>Maximum support input Two hundred and fifty-five bytes,
one chinese character is two bytes.</source>
        <translation>最多支持输入255个字节，
一个汉字占两个字节。</translation>
    </message>
</context>
<context>
    <name>GB28181EditVideoChnDlg</name>
    <message>
        <source>GB28181EditVideoChnDlg</source>
        <translation>GB28181EditVideoChnDlg</translation>
    </message>
    <message>
        <source>Video channel SIP ID</source>
        <translation>视频通道SIP ID</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>-Channel</source>
        <translation>-通道</translation>
    </message>
    <message>
        <source>Please enter a valid:Video channel SIP ID</source>
        <translation>请输入有效的:视频通道SIP ID</translation>
    </message>
</context>
<context>
    <name>LoginParentWidget</name>
    <message>
        <source>LoginParentWidget</source>
        <translation>LoginParentWidget</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>LoginWidget</source>
        <translation>LoginWidget</translation>
    </message>
    <message>
        <source>Network Video Recorder</source>
        <translation>网络视频录像机</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Install Control</source>
        <translation>安装控件</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The username can not be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password can not be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connect failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Login successfully</source>
        <translation>登录成功</translation>
    </message>
    <message>
        <source>Username or password is error</source>
        <translation>用户名或密码错误</translation>
    </message>
</context>
<context>
    <name>MainChannelManageWidget</name>
    <message>
        <source>MainChannelManageWidget</source>
        <translation>MainChannelManageWidget</translation>
    </message>
    <message>
        <source>Video Management</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Searched device</source>
        <translation>搜索到的设备</translation>
    </message>
    <message>
        <source>Added device</source>
        <translation>已添加的设备</translation>
    </message>
    <message>
        <source>Search Dev</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>修改IP</translation>
    </message>
    <message>
        <source>Batch Modify</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>NVR Network Set</source>
        <translation>NVR网络设置</translation>
    </message>
    <message>
        <source>Modify the Channel</source>
        <translation>修改通道</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>connection succeed</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>Connection failed: username or password is error</source>
        <translation>连接失败：用户名或密码错误</translation>
    </message>
    <message>
        <source>Connection failure: network limit</source>
        <translation>连接失败：网络受限</translation>
    </message>
    <message>
        <source>Connection failed: communication error</source>
        <translation>连接失败：通信错误</translation>
    </message>
    <message>
        <source>Connection failed: other errors</source>
        <translation>连接失败：其他错误</translation>
    </message>
    <message>
        <source>Has been disconnected</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>Get configuration failed</source>
        <translation>获取配置失败</translation>
    </message>
    <message>
        <source>Disconnected from the network</source>
        <translation>网络已断开</translation>
    </message>
    <message>
        <source>IP conflict</source>
        <translation>IP冲突</translation>
    </message>
    <message>
        <source>lack of resources</source>
        <translation>资源不足</translation>
    </message>
    <message>
        <source>Bit stream exception</source>
        <translation>码流异常</translation>
    </message>
    <message>
        <source>main stream disconnect</source>
        <translation>主码流断开</translation>
    </message>
    <message>
        <source>sub stream disconnect</source>
        <translation>子码流断开</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Channel Names</source>
        <translation>通道名称</translation>
    </message>
    <message>
        <source>File System Version</source>
        <translation>文件系统版本</translation>
    </message>
    <message>
        <source>CH.</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Not enough IP addresses after the start address</source>
        <translation>起始地址之后的IP地址不足</translation>
    </message>
    <message>
        <source>IP address %1 is not legal</source>
        <translation>IP地址%1不合法</translation>
    </message>
    <message>
        <source>IP address %1 is invalid</source>
        <translation>IP地址%1无效</translation>
    </message>
    <message>
        <source>The IP address %1 is occupied</source>
        <translation>IP地址%1已被占用</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>MainViewConsoleForm</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Patroling...</source>
        <translation>轮巡中...</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Stop All</source>
        <translation>全部停止</translation>
    </message>
    <message>
        <source>Start Patrol</source>
        <translation>开始轮巡</translation>
    </message>
    <message>
        <source>Stop Patrol</source>
        <translation>停止轮巡</translation>
    </message>
</context>
<context>
    <name>MainviewDeviceList</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Auto play the group dev</source>
        <translation>自动播放该组设备</translation>
    </message>
</context>
<context>
    <name>MainviewPTZWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source> Advanced</source>
        <translation> 高级</translation>
    </message>
    <message>
        <source>Upper left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Upper right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Left lower</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Low right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Exposure+</source>
        <translation>光圈+</translation>
    </message>
    <message>
        <source>Exposure-</source>
        <translation>光圈-</translation>
    </message>
    <message>
        <source>Focus+</source>
        <translation>聚焦+</translation>
    </message>
    <message>
        <source>Focus-</source>
        <translation>聚焦-</translation>
    </message>
    <message>
        <source>Aperture+</source>
        <translation>变倍+</translation>
    </message>
    <message>
        <source>Aperture-</source>
        <translation>变倍-</translation>
    </message>
    <message>
        <source>Preset point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>轨迹</translation>
    </message>
    <message>
        <source>cruise</source>
        <translation>巡航</translation>
    </message>
    <message>
        <source>Black and white mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Mirror off</source>
        <translation>镜像关</translation>
    </message>
    <message>
        <source>Mirror on</source>
        <translation>镜像开</translation>
    </message>
    <message>
        <source>Image freeze off</source>
        <translation>画面冻结关</translation>
    </message>
    <message>
        <source>Image freeze on</source>
        <translation>画面冻结开</translation>
    </message>
    <message>
        <source>Digital zoom off</source>
        <translation>数字变倍关</translation>
    </message>
    <message>
        <source>Digital zoom on</source>
        <translation>数字变倍开</translation>
    </message>
    <message>
        <source>Screen off</source>
        <translation>屏幕关</translation>
    </message>
    <message>
        <source>Screen on</source>
        <translation>屏幕开</translation>
    </message>
    <message>
        <source>Low illumination off</source>
        <translation>低照度关</translation>
    </message>
    <message>
        <source>Low illumination on</source>
        <translation>低照度开</translation>
    </message>
    <message>
        <source>Backlight compensation off</source>
        <translation>背光补偿关</translation>
    </message>
    <message>
        <source>Backlight compensation on</source>
        <translation>背光补偿开</translation>
    </message>
    <message>
        <source>Camera reset</source>
        <translation>摄像机复位</translation>
    </message>
    <message>
        <source>Self-balancing</source>
        <translation>自动白平衡</translation>
    </message>
    <message>
        <source>Self-balancing manual</source>
        <translation>手动白平衡</translation>
    </message>
    <message>
        <source>White balance R</source>
        <translation>白平衡 R</translation>
    </message>
    <message>
        <source>White balance B</source>
        <translation>白平衡 B</translation>
    </message>
    <message>
        <source>White balance M</source>
        <translation>白平衡 M</translation>
    </message>
    <message>
        <source>White balance G</source>
        <translation>白平衡 G</translation>
    </message>
    <message>
        <source>default setting</source>
        <translation>默认设置</translation>
    </message>
    <message>
        <source>Control the menu</source>
        <translation>菜单控制</translation>
    </message>
    <message>
        <source>Patrol</source>
        <translation>巡航</translation>
    </message>
    <message>
        <source>The tour stop</source>
        <translation>巡航停止</translation>
    </message>
    <message>
        <source>Line sweep start point</source>
        <translation>线扫起点</translation>
    </message>
    <message>
        <source>Line sweep end point</source>
        <translation>线扫终点</translation>
    </message>
    <message>
        <source>Line sweep on</source>
        <translation>线扫开</translation>
    </message>
    <message>
        <source>Line sweep off</source>
        <translation>线扫关</translation>
    </message>
    <message>
        <source>Turn on automatic tracking</source>
        <translation>开启自动跟踪</translation>
    </message>
    <message>
        <source>Turn off automatic tracking</source>
        <translation>关闭自动跟踪</translation>
    </message>
    <message>
        <source>Open the mode path</source>
        <translation>开启模式路径</translation>
    </message>
    <message>
        <source>Set the mode path</source>
        <translation>设置模式路径</translation>
    </message>
    <message>
        <source>Wipers 1 on</source>
        <translation>雨刷 1 开</translation>
    </message>
    <message>
        <source>Wipers 1 off</source>
        <translation>雨刷 1 关</translation>
    </message>
    <message>
        <source>Wipers 2 on</source>
        <translation>雨刷 2 开</translation>
    </message>
    <message>
        <source>Wipers 2 off</source>
        <translation>雨刷 2 关</translation>
    </message>
    <message>
        <source>Color black and white automatic</source>
        <translation>彩色黑白自动</translation>
    </message>
    <message>
        <source>Wide dynamic open</source>
        <translation>宽动态开</translation>
    </message>
    <message>
        <source>Wide dynamic off</source>
        <translation>宽动态关</translation>
    </message>
</context>
<context>
    <name>MainviewVideoWidget</name>
    <message>
        <source>MainviewVideoWidget</source>
        <translation>MainviewVideoWidget</translation>
    </message>
</context>
<context>
    <name>PTZPresetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>set watch points</source>
        <translation>设置守望点</translation>
    </message>
    <message>
        <source>Call preset point</source>
        <translation>调用预置点</translation>
    </message>
    <message>
        <source>Add a preset point</source>
        <translation>添加预置点</translation>
    </message>
    <message>
        <source>Delete preset points</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <source>Preset point:</source>
        <translation>预置点:</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please select a preset point</source>
        <translation>请选择一个预置点</translation>
    </message>
</context>
<context>
    <name>PasswordWarningDlg</name>
    <message>
        <source>PasswordWarningDlg</source>
        <translation>PasswordWarningDlg</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Current password is set as default, please protect your privacy and modify the password</source>
        <translation>当前密码为默认密码，为保护您的隐私，请修改密码</translation>
    </message>
    <message>
        <source>[OK]:  Will enter the change password interface</source>
        <translation>[确定]:  将进入修改密码界面</translation>
    </message>
</context>
<context>
    <name>QAddUserDlg</name>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Usable</source>
        <translation>是否启用</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>Failed to create a new user, the user has been in existence!</source>
        <translation>创建新用户失败，该用户已存在！</translation>
    </message>
    <message>
        <source>The Password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>Two input password is not the same!</source>
        <translation>两次输入的密码不一致！</translation>
    </message>
    <message>
        <source>Reserve password, please choose another password</source>
        <translation>保留密码，请选择其他密码</translation>
    </message>
    <message>
        <source>Current password is as default</source>
        <translation>新密码不能与当前密码相同</translation>
    </message>
    <message>
        <source>The password is illegal,cannot be changed to the default password[%1]</source>
        <translation>密码不合法，不能修改为默认密码[%1]</translation>
    </message>
    <message>
        <source>The username is too long</source>
        <translation>用户名过长</translation>
    </message>
    <message>
        <source>The Password is too long</source>
        <translation>密码过长</translation>
    </message>
    <message>
        <source>The Email is too long</source>
        <translation>邮箱过长</translation>
    </message>
    <message>
        <source>Failed to create a new user, has been to the maximum number of users!</source>
        <translation>创建新用户失败，已达到最大用户数！</translation>
    </message>
    <message>
        <source>Please enter a legitimate Email address, %1</source>
        <translation>请输入合法的邮箱地址，%1</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Add User Fail</source>
        <translation>添加用户失败</translation>
    </message>
    <message>
        <source>Edit User Fail</source>
        <translation>修改用户失败</translation>
    </message>
</context>
<context>
    <name>QAuthorityUserDlg</name>
    <message>
        <source>Local Authority</source>
        <translation>本地权限</translation>
    </message>
    <message>
        <source>Remote Authority</source>
        <translation>远程权限</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>系统配置</translation>
    </message>
    <message>
        <source>Record Contrl</source>
        <translation>录像控制</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <source>Record Back</source>
        <translation>录像备份</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>关机</translation>
    </message>
    <message>
        <source>Email Notify</source>
        <translation>邮件通知</translation>
    </message>
    <message>
        <source>Voice Talk</source>
        <translation>语音对讲</translation>
    </message>
    <message>
        <source>RS422 Out</source>
        <translation>RS422输出</translation>
    </message>
    <message>
        <source>Alarm Output</source>
        <translation>报警输出</translation>
    </message>
    <message>
        <source>PTZContrl</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The user does not exist!</source>
        <translation>该用户不存在！</translation>
    </message>
    <message>
        <source>Please Load Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Authority change failure!</source>
        <translation>权限修改失败！</translation>
    </message>
</context>
<context>
    <name>QCoravelMessageBox</name>
    <message>
        <source>QCoravelMessageBox</source>
        <translation>QCoravelMessageBox</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QEthernetCloudPwSet</name>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>PasswordComfirm</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please enter your password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>The length is 8-16 characters</source>
        <translation>长度为8-16个字符</translation>
    </message>
    <message>
        <source>Must contain numbers, letters(can not use special symbols)</source>
        <translation>必须包含数字和字母(不能使用特殊符号)</translation>
    </message>
    <message>
        <source>The secret of the two inputs is inconsistent</source>
        <translation>两次输入的密码不一致</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QLocalConfig</name>
    <message>
        <source>QLocalConfig</source>
        <translation>QLocalConfig</translation>
    </message>
    <message>
        <source>Manual Record Path</source>
        <translation>手动录像路径</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Screenshot Path</source>
        <translation>抓图路径</translation>
    </message>
    <message>
        <source>Playback Backup Path</source>
        <translation>回放备份路径</translation>
    </message>
    <message>
        <source>Patrol interval time(seconds)</source>
        <translation>轮巡间隔时间(秒)</translation>
    </message>
    <message>
        <source>Picture Type</source>
        <translation>图片类型</translation>
    </message>
    <message>
        <source>.JPG</source>
        <translation>.JPG</translation>
    </message>
    <message>
        <source>.BMP</source>
        <translation>.BMP</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始数据</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Select Path:</source>
        <translation>选择路径:</translation>
    </message>
    <message>
        <source>The path address can not be empty</source>
        <translation>路径地址不能为空</translation>
    </message>
    <message>
        <source>The patrol interval can not be empty</source>
        <translation>轮巡间隔不能为空</translation>
    </message>
    <message>
        <source>The path is too long</source>
        <translation>路径过长</translation>
    </message>
    <message>
        <source>The patrol interval must be from 0 to %1 seconds</source>
        <translation>轮巡间隔必须在0到%1秒之间</translation>
    </message>
    <message>
        <source>The folder can not be created: %1</source>
        <translation>无法创建文件夹: %1</translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QSynCnfMaintainSetting</name>
    <message>
        <source>QSynCnfMaintainSetting</source>
        <translation>QSynCnfMaintainSetting</translation>
    </message>
    <message>
        <source>System Manage</source>
        <translation>系统管理</translation>
    </message>
    <message>
        <source>SplitLine1</source>
        <translation>SplitLine1</translation>
    </message>
    <message>
        <source>Reboot Setup</source>
        <translation>定时重启</translation>
    </message>
    <message>
        <source>HH:MM</source>
        <translation>时:分</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>SplitLine2</source>
        <translation>SplitLine2</translation>
    </message>
    <message>
        <source>Simple Recovery</source>
        <translation>简单恢复</translation>
    </message>
    <message>
        <source>Recover system configuration except Network settings and cloud password settings</source>
        <translation>恢复除网络设置和云密码设置以外的系统配置</translation>
    </message>
    <message>
        <source>Full Recovery</source>
        <translation>完全恢复</translation>
    </message>
    <message>
        <source>Completely restore all system configuration to factory settings</source>
        <translation>将全部系统配置完全恢复为出厂设置</translation>
    </message>
    <message>
        <source>Everyday</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>The settings have not been read from the device yet!</source>
        <translation>尚未从设备读取到设置！</translation>
    </message>
    <message>
        <source>Config fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfChannelSel</name>
    <message>
        <source>QSysCnfChannelSel</source>
        <translation>QSysCnfChannelSel</translation>
    </message>
    <message>
        <source>Channel Options</source>
        <translation>通道选择</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QSysCnfEthernetSetting</name>
    <message>
        <source>Multiple IP Address Setting</source>
        <translation>多IP地址设置</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>ConflictSelf-adaption</source>
        <translation>冲突自适应</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>Primary DNS</source>
        <translation>首选DNS</translation>
    </message>
    <message>
        <source>Secondary DNS</source>
        <translation>备用DNS</translation>
    </message>
    <message>
        <source>MTU setting</source>
        <translation>MTU设置</translation>
    </message>
    <message>
        <source>(500~1500)</source>
        <translation>(500~1500)</translation>
    </message>
    <message>
        <source>Device Cloud ID</source>
        <translation>设备云ID</translation>
    </message>
    <message>
        <source>Cloud State</source>
        <translation>云状态</translation>
    </message>
    <message>
        <source>Default Route</source>
        <translation>默认路由</translation>
    </message>
    <message>
        <source>Cloud password settings</source>
        <translation>云密码设置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>LAN1</source>
        <translation>LAN1</translation>
    </message>
    <message>
        <source>LAN2</source>
        <translation>LAN2</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Input is not legal</source>
        <translation>输入不合法</translation>
    </message>
    <message>
        <source>The setting value is out of scope</source>
        <translation>设置值超出范围</translation>
    </message>
    <message>
        <source>The IP address can not be empty</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The Subnet mask can not be empty</source>
        <translation>子网掩码不能为空</translation>
    </message>
    <message>
        <source>The Gateway can not be empty</source>
        <translation>网关不能为空</translation>
    </message>
    <message>
        <source>The IP address is the same as the gateway</source>
        <translation>IP地址与网关相同</translation>
    </message>
    <message>
        <source>The Primary DNS can not be empty</source>
        <translation>首选DNS不能为空</translation>
    </message>
    <message>
        <source>The Secondary DNS can not be empty</source>
        <translation>备用DNS不能为空</translation>
    </message>
    <message>
        <source>LAN1  IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>LAN1 IP与子网掩码不一致，现使用原设置！</translation>
    </message>
    <message>
        <source>LAN1 IP address is invalid</source>
        <translation>LAN1 IP地址无效</translation>
    </message>
    <message>
        <source>LAN2 IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>LAN2 IP与子网掩码不一致，现使用原设置！</translation>
    </message>
    <message>
        <source>LAN2 IP address is invalid</source>
        <translation>LAN2 IP地址无效</translation>
    </message>
    <message>
        <source>The LAN1 IP address is the same as LAN2 IP address</source>
        <translation>LAN1 IP地址与LAN2 IP地址相同</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
    <message>
        <source>The length is 8-16 characters,
Must contain numbers, letters (can not use special symbols)</source>
        <translation>长度为8-16个字符，
必须包含数字和字母(不能使用特殊符号)</translation>
    </message>
</context>
<context>
    <name>QSysCnfGB28181Setting</name>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Default NetWork</source>
        <translation>默认网络</translation>
    </message>
    <message>
        <source>Local SIP port(1025-65535)</source>
        <translation>本地SIP端口(1025-65535)</translation>
    </message>
    <message>
        <source>SIP Server ID</source>
        <translation>SIP服务器ID</translation>
    </message>
    <message>
        <source>SIP Server Domain</source>
        <translation>SIP服务器域</translation>
    </message>
    <message>
        <source>SIP Server IP Address</source>
        <translation>SIP服务器IP地址</translation>
    </message>
    <message>
        <source>SIP Server Port(1-65535)</source>
        <translation>SIP服务器端口(1-65535)</translation>
    </message>
    <message>
        <source>SIP User Authentication ID</source>
        <translation>SIP用户认证ID</translation>
    </message>
    <message>
        <source>SIP User Authentication Password</source>
        <translation>SIP用户认证密码</translation>
    </message>
    <message>
        <source>Regist Expires Date(100-100000)</source>
        <translation>注册有效期(100-100000)</translation>
    </message>
    <message>
        <source>Heart beating cycle(5-3600)</source>
        <translation>心跳周期(5-3600)</translation>
    </message>
    <message>
        <source>Max hearbeat timeout times(3-255)</source>
        <translation>最大心跳超时次数(3-255)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>LAN1</source>
        <translation>LAN1</translation>
    </message>
    <message>
        <source>LAN2</source>
        <translation>LAN2</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Video channel SIP ID</source>
        <translation>视频通道SIP ID</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Please enter a valid:Local SIP port</source>
        <translation>请输入有效的:本地SIP端口</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP Server ID</source>
        <translation>请输入有效的:SIP服务器ID</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP Server Domain</source>
        <translation>请输入有效的:SIP服务器域</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP Server IP Address</source>
        <translation>请输入有效的:SIP服务器IP地址</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP Server port</source>
        <translation>请输入有效的:SIP服务器端口</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP User Auth ID</source>
        <translation>请输入有效的:SIP用户认证ID</translation>
    </message>
    <message>
        <source>Please enter a valid:SIP User Auth Password</source>
        <translation>请输入有效的:SIP用户认证密码</translation>
    </message>
    <message>
        <source>Please enter a valid:Regist Expires Date</source>
        <translation>请输入有效的:注册有效期</translation>
    </message>
    <message>
        <source>Please enter a valid:Heart beating cycle</source>
        <translation>请输入有效的:心跳周期</translation>
    </message>
    <message>
        <source>Please enter a valid:Max heartbeat timeout times</source>
        <translation>请输入有效的:最大心跳超时次数</translation>
    </message>
    <message>
        <source>Please enter a valid:Video channel SIP ID</source>
        <translation>请输入有效的:视频通道SIP ID</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfGeneralSetting</name>
    <message>
        <source>QSysCnfGeneralSetting</source>
        <translation>QSysCnfGeneralSetting</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>设备编号</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Wizard For Startup</source>
        <translation>开机向导</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分隔</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>不透明</translation>
    </message>
    <message>
        <source>Translucent</source>
        <translation>半透明</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>The settings have not been read from the device yet!</source>
        <translation>尚未从设备读取到设置！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfPeripheralSetting</name>
    <message>
        <source>QSysCnfPeripheralSetting</source>
        <translation>QSysCnfPeripheralSetting</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>磁盘满时</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>格式化</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Being Written</source>
        <translation>正在写入</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>异常</translation>
    </message>
    <message>
        <source>Caveat</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Disk Sleep</source>
        <translation>磁盘休眠</translation>
    </message>
    <message>
        <source>Waiting for formatting</source>
        <translation>等待格式化</translation>
    </message>
    <message>
        <source>Formating</source>
        <translation>正在格式化</translation>
    </message>
    <message>
        <source>Formation finished</source>
        <translation>格式化完成</translation>
    </message>
    <message>
        <source>Formation Failed</source>
        <translation>格式化失败</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Used Space</source>
        <translation>已用空间</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>HDD</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
    <message>
        <source>Please select a device</source>
        <translation>请选择设备</translation>
    </message>
    <message>
        <source>Formating will Erase All Data in Selected Partition,Sure to Format?</source>
        <translation>格式化将清除所选分区的全部数据，确定要格式化吗？</translation>
    </message>
</context>
<context>
    <name>QSysCnfPreviewSetting</name>
    <message>
        <source>QSysCnfPreviewSetting</source>
        <translation>QSysCnfPreviewSetting</translation>
    </message>
    <message>
        <source>IP Channel</source>
        <translation>IP通道</translation>
    </message>
    <message>
        <source>OSD Display</source>
        <translation>OSD显示</translation>
    </message>
    <message>
        <source>Overlying Info</source>
        <translation>叠加信息</translation>
    </message>
    <message>
        <source>Title Position</source>
        <translation>标题位置</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>通道名称</translation>
    </message>
    <message>
        <source>Time Position</source>
        <translation>时间位置</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>时间格式</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Show Week</source>
        <translation>显示星期</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>yyyy-mm-dd hh:mm:ss</source>
        <translation>年-月-日 时:分:秒</translation>
    </message>
    <message>
        <source>yyyy/mm/dd hh:mm:ss</source>
        <translation>年/月/日 时:分:秒</translation>
    </message>
    <message>
        <source>yy-mm-dd hh:mm:ss</source>
        <translation>年(两位)-月-日 时:分:秒</translation>
    </message>
    <message>
        <source>yy/mm/dd hh:mm:ss</source>
        <translation>年(两位)/月/日 时:分:秒</translation>
    </message>
    <message>
        <source>hh:mm:ss dd/mm/yyyy</source>
        <translation>时:分:秒 日/月/年</translation>
    </message>
    <message>
        <source>hh:mm:ss dd-mm-yyyy</source>
        <translation>时:分:秒 日-月-年</translation>
    </message>
    <message>
        <source>hh:mm:ss mm/dd/yyyy</source>
        <translation>时:分:秒 月/日/年</translation>
    </message>
    <message>
        <source>hh:mm:ss mm-dd-yyyy</source>
        <translation>时:分:秒 月-日-年</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>No overlying</source>
        <translation>不叠加</translation>
    </message>
    <message>
        <source>Overlying Resolution</source>
        <translation>叠加分辨率</translation>
    </message>
    <message>
        <source>Overlying Bitrate</source>
        <translation>叠加码率</translation>
    </message>
    <message>
        <source>Overlying Resolution and Bitrate</source>
        <translation>叠加分辨率和码率</translation>
    </message>
    <message>
        <source>Left-Top</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Left-Bott</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Right-Top</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Right-Bott</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>None</source>
        <translation>不显示</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Channel Name-Channel options</source>
        <translation>通道名称-通道选项</translation>
    </message>
    <message>
        <source>Preview-Channel options</source>
        <translation>预览-通道选项</translation>
    </message>
    <message>
        <source>The settings have not been read from the device yet!</source>
        <translation>尚未从设备读取到设置！</translation>
    </message>
    <message>
        <source>The time and title must be in a different horizontal position!</source>
        <translation>时间和标题必须处于不同的水平位置！</translation>
    </message>
    <message>
        <source>Maximum support input Two hundred and fifty-five bytes,
one chinese character is two bytes.</source>
        <translation>最多支持输入255个字节，
一个汉字占两个字节。</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfRecordPlan</name>
    <message>
        <source>QSysCnfRecordPlan</source>
        <translation>QSysCnfRecordPlan</translation>
    </message>
    <message>
        <source>IP Channel</source>
        <translation>IP通道</translation>
    </message>
    <message>
        <source>NoRecord</source>
        <translation>不录像</translation>
    </message>
    <message>
        <source>TimeRecord</source>
        <translation>定时录像</translation>
    </message>
    <message>
        <source>Copy Setting to</source>
        <translation>复制设置到</translation>
    </message>
    <message>
        <source>All Channels</source>
        <translation>全部通道</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>QSysCnfStreamSetting</name>
    <message>
        <source>QSysCnfStreamSetting</source>
        <translation>QSysCnfStreamSetting</translation>
    </message>
    <message>
        <source>IP Channel</source>
        <translation>IP通道</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>压缩格式</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Bitrate Control</source>
        <translation>码率控制</translation>
    </message>
    <message>
        <source>I frame Interval</source>
        <translation>I帧间隔</translation>
    </message>
    <message>
        <source>Bit Rate(kbps)</source>
        <translation>码率(kbps)</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>主码流</translation>
    </message>
    <message>
        <source>Sub Stream</source>
        <translation>子码流</translation>
    </message>
    <message>
        <source>[1~200]</source>
        <translation>[1~200]</translation>
    </message>
    <message>
        <source>[200~8000]</source>
        <translation>[200~8000]</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Locked Config</source>
        <translation>锁定配置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>The device is not online</source>
        <translation>设备不在线</translation>
    </message>
    <message>
        <source>Onvif protocol access devices do not support channel setting functions</source>
        <translation>Onvif协议接入的设备不支持通道设置功能</translation>
    </message>
    <message>
        <source>Rtsp protocol access devices do not support channel setting functions</source>
        <translation>Rtsp协议接入的设备不支持通道设置功能</translation>
    </message>
    <message>
        <source>Stream Setting-Channel options</source>
        <translation>码流设置-通道选项</translation>
    </message>
    <message>
        <source>Input data is not legal!</source>
        <translation>输入数据不合法！</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfSystemInfo</name>
    <message>
        <source>Basic Infomation</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>Product Model</source>
        <translation>产品型号</translation>
    </message>
    <message>
        <source>Cloud ID</source>
        <translation>云ID</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Sofware Version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Hardware Version</source>
        <translation>硬件版本</translation>
    </message>
    <message>
        <source>Get more Information</source>
        <translation>获取更多信息</translation>
    </message>
    <message>
        <source>Follow the Public WeChat</source>
        <translation>关注微信公众号</translation>
    </message>
    <message>
        <source>Phone Monitoring</source>
        <translation>手机监控</translation>
    </message>
    <message>
        <source>Scan QR code Download APP,
get the device ID</source>
        <translation>扫描二维码下载APP，
获取设备ID</translation>
    </message>
</context>
<context>
    <name>QSysCnfTimeSetting</name>
    <message>
        <source>QSysCnfTimeSetting</source>
        <translation>QSysCnfTimeSetting</translation>
    </message>
    <message>
        <source>Date TimeZone NTP Set</source>
        <translation>日期时区设置</translation>
    </message>
    <message>
        <source>SplitLine1</source>
        <translation>SplitLine1</translation>
    </message>
    <message>
        <source>SplitLine2</source>
        <translation>SplitLine2</translation>
    </message>
    <message>
        <source>SplitLine3</source>
        <translation>SplitLine3</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>日期格式</translation>
    </message>
    <message>
        <source>System Time</source>
        <translation>系统时间</translation>
    </message>
    <message>
        <source>Time Zone Set</source>
        <translation>时区设置</translation>
    </message>
    <message>
        <source>Usable DST</source>
        <translation>启用夏令时</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>HH:MM</source>
        <translation>时:分</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Clock Adjust</source>
        <translation>时钟调整</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>(GMT)Dublin,London,Lisbon,Casablanca</source>
        <translation>(GMT)都柏林，伦敦，里斯本，卡萨布兰卡</translation>
    </message>
    <message>
        <source>(GMT+01:00)Amsterdam,Berlin,Madrid,Paris,Rome</source>
        <translation>(GMT+01:00)阿姆斯特丹，柏林，马德里，巴黎，罗马</translation>
    </message>
    <message>
        <source>(GMT+02:00)Athens,Jerusalem,Cairo,South Africa,Warsaw</source>
        <translation>(GMT+02:00)雅典，耶路撒冷，开罗，南非，华沙</translation>
    </message>
    <message>
        <source>(GMT+03:00)Baghdad,Kuwait,Riyadh,Moscow</source>
        <translation>(GMT+03:00)巴格达，科威特，利雅得，莫斯科</translation>
    </message>
    <message>
        <source>(GMT+03:30)Tehran</source>
        <translation>(GMT+03:30)德黑兰</translation>
    </message>
    <message>
        <source>(GMT+04:00)Caucasian standard time,Abu Dhabi,Baku</source>
        <translation>(GMT+04:00)高加索标准时间，阿布扎比，巴库</translation>
    </message>
    <message>
        <source>(GMT+4:30)Kabul</source>
        <translation>(GMT+4:30)喀布尔</translation>
    </message>
    <message>
        <source>(GMT+05:00)in Fort Ye Catherine,Islamabad,Karachi</source>
        <translation>(GMT+05:00)叶卡捷琳堡，伊斯兰堡，卡拉奇</translation>
    </message>
    <message>
        <source>(GMT+05:30)Mumbai,Calcutta,Madras,New Delhi</source>
        <translation>(GMT+05:30)孟买，加尔各答，马德拉斯，新德里</translation>
    </message>
    <message>
        <source>(GMT+05:45)Kathmandu</source>
        <translation>(GMT+05:45)加德满都</translation>
    </message>
    <message>
        <source>(GMT+06:00)Almaty,Colombo Dhaka,Novosibirsk</source>
        <translation>(GMT+06:00)阿拉木图，科伦坡，达卡，新西伯利亚</translation>
    </message>
    <message>
        <source>(GMT+06:30)Yangon</source>
        <translation>(GMT+06:30)仰光</translation>
    </message>
    <message>
        <source>(GMT+07:00)Bangkok,Hanoi,Jakarta</source>
        <translation>(GMT+07:00)曼谷，河内，雅加达</translation>
    </message>
    <message>
        <source>(GMT+08:00)Beijing,Kuala Lumpur,Singapore</source>
        <translation>(GMT+08:00)北京，吉隆坡，新加坡</translation>
    </message>
    <message>
        <source>(GMT+09:00)Osaka,Sapporo,Seoul,Tokyo,Yakutsk</source>
        <translation>(GMT+09:00)大阪，札幌，首尔，东京，雅库茨克</translation>
    </message>
    <message>
        <source>(GMT+09:30)Adelaide,Darwin</source>
        <translation>(GMT+09:30)阿德莱德，达尔文</translation>
    </message>
    <message>
        <source>(GMT+10:00)Canberra,Guam,Melbourne,Sydney,Vladivostok</source>
        <translation>(GMT+10:00)堪培拉，关岛，墨尔本，悉尼，符拉迪沃斯托克</translation>
    </message>
    <message>
        <source>(GMT+11:00)Magadan,New Caledonia,Solomon Islands</source>
        <translation>(GMT+11:00)马加丹，新喀里多尼亚，所罗门群岛</translation>
    </message>
    <message>
        <source>(GMT+12:00)Oakland,Wellington,Fiji,Marshall Islands</source>
        <translation>(GMT+12:00)奥克兰，惠灵顿，斐济，马绍尔群岛</translation>
    </message>
    <message>
        <source>(GMT+13:00)Nukualofa,the Samoa Islands</source>
        <translation>(GMT+13:00)努库阿洛法，萨摩亚群岛</translation>
    </message>
    <message>
        <source>(GMT-12:00)on the west,Eniwetok</source>
        <translation>(GMT-12:00)日界线西，埃尼威托克</translation>
    </message>
    <message>
        <source>(GMT-11:00)Midway Islands,Samoa Islands</source>
        <translation>(GMT-11:00)中途岛，萨摩亚群岛</translation>
    </message>
    <message>
        <source>(GMT-10:00) Hawaii</source>
        <translation>(GMT-10:00)夏威夷</translation>
    </message>
    <message>
        <source>(GMT-9:00)Alaska</source>
        <translation>(GMT-9:00)阿拉斯加</translation>
    </message>
    <message>
        <source>(GMT-8:00)Pacific time(USA and Canada),Warner</source>
        <translation>(GMT-8:00)太平洋时间(美国和加拿大)，蒂华纳</translation>
    </message>
    <message>
        <source>(GMT-7:00)mountain time(USA and Canada) Arizona</source>
        <translation>(GMT-7:00)山地时间(美国和加拿大)，亚利桑那</translation>
    </message>
    <message>
        <source>(GMT-6:00)Central time(USA and Canada),Mexico City</source>
        <translation>(GMT-6:00)中部时间(美国和加拿大)，墨西哥城</translation>
    </message>
    <message>
        <source>(GMT-5:00)Eastern time(U.S. and Canada),Bogota</source>
        <translation>(GMT-5:00)东部时间(美国和加拿大)，波哥大</translation>
    </message>
    <message>
        <source>(GMT-4:30)Caracas</source>
        <translation>(GMT-4:30)加拉加斯</translation>
    </message>
    <message>
        <source>(GMT-4:00)The Atlantic time(Canada),La Paz</source>
        <translation>(GMT-4:00)大西洋时间(加拿大)，拉巴斯</translation>
    </message>
    <message>
        <source>(GMT-3:30)Newfoundland</source>
        <translation>(GMT-3:30)纽芬兰</translation>
    </message>
    <message>
        <source>(GMT-3:00)Brasilia,Buenos Aires,Georgetown</source>
        <translation>(GMT-3:00)巴西利亚，布宜诺斯艾利斯，乔治敦</translation>
    </message>
    <message>
        <source>(GMT-2:00)In the Atlantic,ascension islands, the island of St.Helena</source>
        <translation>(GMT-2:00)中大西洋，阿森松岛，圣赫勒拿岛</translation>
    </message>
    <message>
        <source>(GMT-1:00)The fast islands,Cape Verde Islands</source>
        <translation>(GMT-1:00)亚速尔群岛，佛得角群岛</translation>
    </message>
    <message>
        <source>January</source>
        <translation>一月</translation>
    </message>
    <message>
        <source>February</source>
        <translation>二月</translation>
    </message>
    <message>
        <source>March</source>
        <translation>三月</translation>
    </message>
    <message>
        <source>April</source>
        <translation>四月</translation>
    </message>
    <message>
        <source>May</source>
        <translation>五月</translation>
    </message>
    <message>
        <source>June</source>
        <translation>六月</translation>
    </message>
    <message>
        <source>July</source>
        <translation>七月</translation>
    </message>
    <message>
        <source>August</source>
        <translation>八月</translation>
    </message>
    <message>
        <source>September</source>
        <translation>九月</translation>
    </message>
    <message>
        <source>October</source>
        <translation>十月</translation>
    </message>
    <message>
        <source>November</source>
        <translation>十一月</translation>
    </message>
    <message>
        <source>December</source>
        <translation>十二月</translation>
    </message>
    <message>
        <source>First</source>
        <translation>第一个</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>第二个</translation>
    </message>
    <message>
        <source>Third</source>
        <translation>第三个</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>第四个</translation>
    </message>
    <message>
        <source>Finally</source>
        <translation>最后一个</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Delayed</source>
        <translation>推迟</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>提前</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>The settings have not been read from the device yet!</source>
        <translation>尚未从设备读取到设置！</translation>
    </message>
    <message>
        <source>NVR clock adjustment can not be less than or equal to zero!</source>
        <translation>NVR时钟调整不能小于或等于零！</translation>
    </message>
    <message>
        <source>NVR clock adjustment can not be greater than 60 minutes!</source>
        <translation>NVR时钟调整不能大于60分钟！</translation>
    </message>
    <message>
        <source>Time Config Fail!</source>
        <translation>时间配置失败！</translation>
    </message>
    <message>
        <source>Config Fail</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Config Success</source>
        <translation>配置成功</translation>
    </message>
</context>
<context>
    <name>QSysCnfUserSetting</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Usable</source>
        <translation>是否启用</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please select a user first!</source>
        <translation>请先选择一个用户！</translation>
    </message>
    <message>
        <source>Please Login Device First!</source>
        <translation>请先登录设备！</translation>
    </message>
    <message>
        <source>Delete User Fail</source>
        <translation>删除用户失败</translation>
    </message>
</context>
<context>
    <name>QSysConfigLabel</name>
    <message>
        <source>QSysConfigLabel</source>
        <translation>导航标签</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>下</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>CBR</source>
        <translation>定码率</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>变码率</translation>
    </message>
    <message>
        <source>CVBR</source>
        <translation>受限变码率</translation>
    </message>
</context>
<context>
    <name>RecordWnd</name>
    <message>
        <source>Record Backup</source>
        <translation>录像备份</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>下载进度：</translation>
    </message>
    <message>
        <source>Start Download</source>
        <translation>开始下载</translation>
    </message>
    <message>
        <source>End Download</source>
        <translation>结束下载</translation>
    </message>
    <message>
        <source>Current Device:</source>
        <translation>当前设备：</translation>
    </message>
    <message>
        <source>Inquire</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Front end video</source>
        <translation>前端录像</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Timed video</source>
        <translation>定时录像</translation>
    </message>
    <message>
        <source>IO alarm</source>
        <translation>IO报警</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <source>Audio and video</source>
        <translation>音视频</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Main stream</source>
        <translation>主码流</translation>
    </message>
    <message>
        <source>Sub-stream</source>
        <translation>子码流</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Frame skip</source>
        <translation>单帧</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快放</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一段</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一段</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢放</translation>
    </message>
    <message>
        <source>Ordinary</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>Vehicle shape</source>
        <translation>车形</translation>
    </message>
    <message>
        <source>Human shape</source>
        <translation>人形</translation>
    </message>
    <message>
        <source>License plate</source>
        <translation>车牌</translation>
    </message>
    <message>
        <source>Human face</source>
        <translation>人脸</translation>
    </message>
    <message>
        <source>animal</source>
        <translation>动物</translation>
    </message>
    <message>
        <source>high altitude parabola</source>
        <translation>高空抛物</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The maximum number of connections has been reached</source>
        <translation>已达到最大连接数</translation>
    </message>
    <message>
        <source>There is no video in this time period.</source>
        <translation>该时间段内没有录像。</translation>
    </message>
    <message>
        <source>prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Download failed, please download again!</source>
        <translation>下载失败，请重新下载！</translation>
    </message>
    <message>
        <source>No remote permissions, the logged in user does not have corresponding remote permissions</source>
        <translation>没有远程权限，登录用户没有相应的远程权限</translation>
    </message>
    <message>
        <source>The device is not online and can not be queried.</source>
        <translation>设备不在线，无法查询。</translation>
    </message>
    <message>
        <source>Please select the device to operate</source>
        <translation>请选择要操作的设备</translation>
    </message>
    <message>
        <source>%1X</source>
        <translation>%1X</translation>
    </message>
    <message>
        <source>Failed to create file directory</source>
        <translation>创建文件目录失败</translation>
    </message>
    <message>
        <source>Save path:%1</source>
        <translation>保存路径:%1</translation>
    </message>
    <message>
        <source>Video is downloading, please wait for the download to finish.</source>
        <translation>正在下载录像，请等待下载完成。</translation>
    </message>
    <message>
        <source>Start time can not be greater than the end time.</source>
        <translation>开始时间不能大于结束时间。</translation>
    </message>
    <message>
        <source>Only videos from the same day can be downloaded.</source>
        <translation>只能下载同一天的录像。</translation>
    </message>
    <message>
        <source>Stop playback and start downloading videos?</source>
        <translation>停止回放并开始下载录像？</translation>
    </message>
    <message>
        <source>Start download</source>
        <translation>开始下载</translation>
    </message>
    <message>
        <source>download is over</source>
        <translation>下载结束</translation>
    </message>
    <message>
        <source>Download finished...100%</source>
        <translation>下载完成...100%</translation>
    </message>
    <message>
        <source>Download success!</source>
        <translation>下载成功！</translation>
    </message>
    <message>
        <source>Download finished...</source>
        <translation>下载完成...</translation>
    </message>
    <message>
        <source>downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Standard display</source>
        <translation>标准显示</translation>
    </message>
    <message>
        <source>Full screen display</source>
        <translation>全屏显示</translation>
    </message>
    <message>
        <source>Browse the catalog</source>
        <translation>浏览目录</translation>
    </message>
    <message>
        <source>The download was restarted: its video is in %1 files.</source>
        <translation>下载曾重新开始：录像保存在 %1 个文件中。</translation>
    </message>
</context>
<context>
    <name>RunPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Run Preset Point</source>
        <translation>调用预置点</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>调用</translation>
    </message>
</context>
<context>
    <name>ToolPage</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Control panel</source>
        <translation>控制面板</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分隔</translation>
    </message>
</context>
<context>
    <name>VideoForm</name>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Show main stream</source>
        <translation>显示主码流</translation>
    </message>
    <message>
        <source>Manual recording</source>
        <translation>手动录像</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Open the intercom</source>
        <translation>打开对讲</translation>
    </message>
    <message>
        <source>Turn on the sound</source>
        <translation>打开声音</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source> Stop Record</source>
        <translation> 停止录像</translation>
    </message>
    <message>
        <source>Turn off the sound</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Failed to create file directory</source>
        <translation>创建文件目录失败</translation>
    </message>
    <message>
        <source>Save Path: %1</source>
        <translation>保存路径：%1</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>The device does not support audio!</source>
        <translation>设备不支持音频！</translation>
    </message>
    <message>
        <source>Failure!</source>
        <translation>失败！</translation>
    </message>
    <message>
        <source>Show sub-stream</source>
        <translation>显示子码流</translation>
    </message>
</context>
<context>
    <name>VideoFormConsole</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>sound</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Intercom</source>
        <translation>对讲</translation>
    </message>
</context>
<context>
    <name>VideoRecordStatus</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>WatchPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>获取</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>preset set</source>
        <translation>预置点设置</translation>
    </message>
    <message>
        <source>Preset point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>watch postion</source>
        <translation>守望位置</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>please select a preset point</source>
        <translation>请选择一个预置点</translation>
    </message>
</context>
</TS>
